#include "search/root.h"

#include <mutex>

#include "plovix/shared_data.h"
#include "search/move_rules.h"
#include "search/report.h"
#include "search/root_list.h"
#include "search/split.h"
#include "search/time.h"
#include "search/variation.h"

namespace plovix {
namespace {

// The best move has failed low, so the others would be measured against a useless bound.
bool FirstMoveFailedLow() {
  const RootMove& first = shared_data.root_moves[0];
  return first.Has(kRootSearched) && CountRootMoves(kRootSearched) == 1 &&
         shared_data.root_best == shared_data.root_alpha && !first.Has(kRootFailHigh);
}

// A move that may well become best is searched by all threads together; and so are the first moves
// of an iteration in which the score has dropped, since a better one is then likely.
bool NextRootMoveParallel() {
  const std::span<RootMove> moves = RootMoves();
  const auto next =
      std::ranges::find_if(moves, [](const RootMove& move) { return !move.Has(kRootSearched); });
  if (next != moves.end() && next->Has(kRootSerial)) return false;
  return shared_data.root_best >= shared_data.root_value - 33 ||
         next - moves.begin() > shared_data.n_root_moves / 3;
}

// Makes tree's move at ply 1 the best move, with its variation. After a fail high only the move is
// known.
void Output(SearchTree& tree, RootMove& root_move, int value, int beta) {
  const MoveWord move = root_move.move;
  NoteNoiseLevel(tree);
  shared_data.kibitz_depth = shared_data.iteration_depth;
  if (&root_move != shared_data.root_moves.data()) {
    MoveToFront(root_move);
    shared_data.easy_move = false;
  }
  PathRecord& line = tree.pv[1];
  if (value < beta) {
    DisplayPV(tree, KibitzType::kNewBestMove, value, line);
  } else if (line.pathl == 0 || line.path[1] != move) {
    line.path[1] = move;
    EndPath(line, 1, PathSource::kSearch);
  }
  root_tree.pv[0] = line;
}

template <Side side>
int SearchRootMoves(SearchTree& tree, Node node) {
  tree.in_check[1] = InCheck(tree.pos, side);
  MoveSearcher<side, MoveLoop::kRoot> moves(tree, node);
  bool first = true;
  for (Pick pick; (pick = NextRootMove(tree)).phase != Phase::kNone; first = false) {
    const uint64_t nodes_before = tree.nodes_searched;
    const int value = first ? moves.SearchFirst(pick) : moves.SearchLater(pick);
    if (Stopped(tree)) return 0;
    FinishRootMove(tree, node, value, tree.nodes_searched - nodes_before);
    node.alpha = std::max(node.alpha, value);

    const bool split = value < node.beta && shared_data.smp_root &&
                       shared_data.smp_idle_threads != 0 && NextRootMoveParallel() &&
                       Thread(tree, side, node);
    if (Stopped(tree)) return 0;
    if (split) node.alpha = tree.split_best_value;
    if (node.alpha >= node.beta) {
      Killer(tree, 1, tree.current_move[1]);
      tree.stats.fail_highs += split;
      return node.alpha;
    }
    // The threads have taken every move; asking for another would only read the clock again,
    // and could throw away an iteration that is complete.
    if (split) break;
  }
  if (shared_data.time_abort) return 0;
  Killer(tree, 1, tree.pv[1].path[1]);
  return node.alpha;
}

}  // namespace

int SearchRoot(Side side, int alpha, int beta, int depth) {
  const Node node{alpha, beta, depth, 1, false};
  return side == kWhite ? SearchRootMoves<kWhite>(root_tree, node)
                        : SearchRootMoves<kBlack>(root_tree, node);
}

Pick NextRootMove(SearchTree& tree) {
  const std::lock_guard guard(shared_data.root_lock);
  const std::span<RootMove> moves = RootMoves();
  const auto next = std::ranges::find_if(moves, [](const RootMove& move) {
    return !move.Has(kRootSearched) && (search_move == kNoMove || move.move == search_move);
  });
  if (TimeCheck(NodesSoFar(tree), CheckPoint::kBetweenRootMoves)) shared_data.time_abort = true;
  if (shared_data.time_abort || FirstMoveFailedLow() || next == moves.end()) return {};
  next->status |= kRootSearched;
  ShowRootMove(tree, next->move, static_cast<int>(next - moves.begin()));
  return {next->move, next->Has(kRootReducible) ? Phase::kRemaining : Phase::kHashMove};
}

void FinishRootMove(SearchTree& tree, const Node& node, int value, uint64_t nodes) {
  const std::lock_guard guard(shared_data.root_lock);
  RootMove& root_move = *FindRootMove(tree.current_move[1]);
  root_move.nodes = nodes;
  if (value >= node.beta) root_move.status &= ~kRootSearched;  // it needs a wider window
  if (value <= shared_data.root_best) return;
  Output(tree, root_move, value, node.beta);
  shared_data.root_best = value;
}

}  // namespace plovix
