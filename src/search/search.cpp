/*
 * Searches an interior node. Search first tries what can settle the node without a loop over its
 * moves: the draw rules, the transposition table, the tablebases, then a null move. If none does,
 * SearchMoves tries the moves, may share the rest with idle threads, and stores the result as a
 * lower, exact or upper bound. Best lines pass upwards through tree.pv, and a refuting move is
 * read from tree.current_move. Once the search is stopped, a returned 0 means nothing, so callers
 * test Stopped before they use or store a value.
 */
#include "search/search.h"

#include <optional>

#include "plovix/shared_data.h"
#include "search/move_rules.h"
#include "search/split.h"
#include "search/variation.h"
#include "tablebases/probe.h"

namespace plovix {
namespace {

// Inside the search one repetition is enough: what was good once is good again.
template <Side side>
[[gnu::always_inline]] inline bool IsDrawByRule(const SearchTree& tree, int ply) {
  const PlyState state = tree.ply_state[ply];
  if (FiftyMovesPassed(state)) return !IsCheckmate(tree, ply, side);
  const int newest = tree.repetition_index[side] - 1;
  // Positions before the last capture or pawn move cannot recur. With a repetition_index of 10 and
  // a count of 7, entries 9 down to 6 are compared; with a count of 0, none.
  const int oldest = std::max(newest + 1 - (state.fifty_move_count + 1) / 2, 0);
  for (int index = newest; index >= oldest; --index) {
    if (tree.repetition_list[side][index] == tree.pos.hash_key) return true;
  }
  return false;
}

// A value that is known without searching any move.
int LeafValue(SearchTree& tree, const Node& node, int value, PathSource source) {
  if (value < node.beta) EndLine(tree, node.ply, source);
  return value;
}

// Only a capture or a promotion leads into another table.
bool WorthProbing(const SearchTree& tree, int ply) {
  return tree.pos.TotalAllPieces <= egtb_limit && ply <= shared_data.iteration_depth &&
         !AnyCastlingRight(tree.ply_state[ply]) &&
         (!IsQuiet(tree.current_move[ply - 1]) || ply < 3);
}

[[gnu::noinline]] std::optional<int> ProbeTablebases(SearchTree& tree, Side side, Node node) {
  ++tree.stats.egtb_probes;
  int value = 0;
  if (!EGTBProbe(tree, node.ply, side, value)) return std::nullopt;
  ++tree.stats.egtb_hits;
  if (IsMateScore(value)) {
    // Counts the mate from the root, so that nearer ones weigh more: at ply 5 a win loses 4 and a
    // loss gains 5.
    value += value > 0 ? 1 - node.ply : node.ply;
  } else if (value == 0) {
    // Of two draws, the one with more material gives the opponent more room to go wrong.
    const int material = SeenBy(side, tree.pos.material_evaluation);
    // With a draw score of 0, being ahead in material gives 1 and being behind gives -1.
    value = shared_data.root_draw_score[side] + (material > 0) - (material < 0);
  }
  tree.pv[node.ply].pathl = 0;
  node.depth = kTablebaseDepth;
  HashStore(tree.pos, side, node, Bound::kExact, value, kNoMove);
  return LeafValue(tree, node, value, PathSource::kTablebase);
}

// Passing proves nothing in check, or where zugzwang is likely.
template <Side side>
bool MayPass(const SearchTree& tree, const Node& node) {
  const int units = PieceUnits(tree.pos, side);
  // With 5 units a pass is tried at six plies of depth but not at seven; with 10 units, at either.
  return !tree.in_check[node.ply] && units != 0 &&
         (units > kZugzwangUnits || node.depth < 7 * kPly) && NullMoveEnabled();
}

template <Side side>
[[gnu::always_inline]] inline int SearchNullMove(SearchTree& tree, const Node& node) {
  const int ply = node.ply;
  const uint64_t key = tree.pos.hash_key;
  tree.current_move[ply] = kNoMove;
  tree.in_check[ply + 1] = false;
  tree.move_list_start[ply + 1] = tree.move_list_start[ply];
  // The right to capture en passant lapses with the pass, so it leaves the key. The saved key is
  // put back after the search.
  tree.pos.hash_key ^= zobrist_ep[tree.ply_state[ply].enpassant];
  tree.ply_state[ply + 1] = {0, tree.ply_state[ply].castle, 0};
  const int depth = node.depth - NullMoveReduction(node.depth, PieceUnits(tree.pos, side));
  // A window of one point is enough to ask whether passing reaches beta, and two passes in a row
  // are forbidden.
  const int value =
      SearchReply<side>(tree, node.beta - 1, node.beta, depth, ply, NullMove::kForbidden);
  tree.pos.hash_key = key;
  return value;
}

// At odd plies the root's side is to move, at even ones the opponent: a root window of (-20, 30)
// appears at ply 2 as (-30, 20).
bool HasRootWindow(const Node& node) {
  return node.ply % 2 == 1
             ? node.alpha == shared_data.root_alpha && node.beta == shared_data.root_beta
             : node.alpha == -shared_data.root_beta && node.beta == -shared_data.root_alpha;
}

// Internal iterative deepening: on the principal variation a good first move is worth a shallower
// search of its own.
template <Side side>
[[gnu::noinline]] void FindFirstMove(SearchTree& tree, Node node) {
  const int ply = node.ply;
  const int depth = node.depth - 2 * kPly;
  // A fail high straight from the hash table sets no move; without this line, the move read below
  // could be a stale one.
  tree.current_move[ply] = kNoMove;
  int value = Search<side>(tree, node.alpha, node.beta, depth, ply, NullMove::kAllowed);
  if (value <= node.alpha && !Stopped(tree)) {
    value = Search<side>(tree, -kMate, node.beta, depth, ply, NullMove::kAllowed);
  }
  if (value >= node.beta) {
    tree.hash_move[ply] = tree.current_move[ply];
  } else if (tree.pv[ply - 1].pathl >= ply) {
    tree.hash_move[ply] = tree.pv[ply - 1].path[ply];
  }
}

// After a split the refuting move is in current_move too, put there by CopyFromSMP.
template <Side side>
[[gnu::always_inline]] inline int FailHigh(SearchTree& tree, const Node& node, int value) {
  const MoveWord move = tree.current_move[node.ply];
  Killer(tree, node.ply, move);
  HashStore(tree.pos, side, node, Bound::kLower, value, move);
  ++tree.stats.fail_highs;
  return value;
}

template <Side side>
int ExactValue(SearchTree& tree, Node node) {
  const PathRecord& line = tree.pv[node.ply];
  const MoveWord best = line.path[node.ply];
  BackUpLine(tree, node.ply);
  Killer(tree, node.ply, best);
  HashStore(tree.pos, side, node, Bound::kExact, node.alpha,
            line.pathl >= node.ply ? best : kNoMove);
  return node.alpha;
}

template <Side side>
int MateOrStalemate(SearchTree& tree, const Node& node) {
  // A mate at ply 5 scores 5 - kMate and one at ply 7 two points more, so the side that is mated
  // prefers the longer defence.
  const int value = tree.in_check[node.ply] ? node.ply - kMate : shared_data.root_draw_score[side];
  return value >= node.alpha ? LeafValue(tree, node, value, PathSource::kSearch) : value;
}

template <Side side>
[[gnu::noinline]] int SearchMoves(SearchTree& tree, const Node& entered) {
  Node node = entered;  // a copy of its own, which the compiler can keep in registers
  const int ply = node.ply;
  const int alpha_on_entry = node.alpha;
  MoveSearcher<side, MoveLoop::kSerial> moves(tree, node);
  bool first = true;
  StartPicking(tree, ply);
  for (Pick pick; (pick = PickMove<side>(tree, ply)).phase != Phase::kNone;) {
    if (!moves.IsLegal(pick.move)) {
      // An illegal move leaves `first` set; if it is still set after the loop, there was no legal
      // move.
      ++tree.nodes_searched;
      continue;
    }
    const int value = first ? moves.SearchFirst(pick) : moves.SearchLater(pick);
    if (Stopped(tree)) return 0;
    if (value >= node.beta) {
      tree.stats.fail_high_first_move += first;
      return FailHigh<side>(tree, node, value);
    }
    node.alpha = std::max(node.alpha, value);
    first = false;

    // When Thread returns true, the remaining moves were left to the workers, so this loop must
    // not pick more. When it returns false, this thread goes on alone.
    if (WorthSplitting(node) && Thread(tree, side, node)) [[unlikely]] {
      if (Stopped(tree)) return 0;
      if (tree.split_best_value >= node.beta) {
        return FailHigh<side>(tree, node, tree.split_best_value);
      }
      node.alpha = tree.split_best_value;
      break;
    }
  }
  if (first) return MateOrStalemate<side>(tree, node);
  if (node.alpha != alpha_on_entry) return ExactValue<side>(tree, node);
  // No move is stored, since none of them rose above alpha and so none is known to be best.
  HashStore(tree.pos, side, node, Bound::kUpper, node.alpha, kNoMove);
  return node.alpha;
}

}  // namespace

template <Side side>
int Search(SearchTree& tree, int alpha, int beta, int depth, int ply, NullMove null_move) {
  CountNode(tree);
  if (nodes_until_check <= 0 && Poll(tree, ply)) return 0;
  if (ply >= kMaxPly) return beta;

  Node node{alpha, beta, depth, ply, false};
  // Comes ahead of the hash probe, because a score stored for the position knows nothing of the
  // moves that led here.
  if (IsDrawByRule<side>(tree, ply)) {
    return LeafValue(tree, node, shared_data.root_draw_score[side], PathSource::kSearch);
  }

  const HashAnswer known = HashProbe(tree.pos, side, ply, depth, alpha, beta);
  tree.hash_move[ply] = known.move;
  switch (known.verdict) {
    case HashVerdict::kFailsHigh:
      return beta;
    case HashVerdict::kFailsLow:
      return alpha;
    case HashVerdict::kExact:
      return LeafValue(tree, node, known.score, PathSource::kHashTable);
    case HashVerdict::kTablebase:
      return LeafValue(tree, node, known.score, PathSource::kTablebase);
    case HashVerdict::kSearchOn:
      break;
  }
  node.threat = known.threat;

  if (WorthProbing(tree, ply)) {
    if (const std::optional<int> value = ProbeTablebases(tree, side, node)) return *value;
  }

  // avoid_null rules out the deepening below as well as the pass.
  if (null_move == NullMove::kAllowed && !known.avoid_null) {
    if (MayPass<side>(tree, node)) {
      const int value = SearchNullMove<side>(tree, node);
      if (Stopped(tree)) return 0;
      if (value >= beta) {
        HashStore(tree.pos, side, node, Bound::kLower, value, kNoMove);
        return value;
      }
      // After the pass the opponent mates at once: passing at ply 4, this side is mated at ply 6,
      // which scores 6 - kMate.
      if (value == ply + 2 - kMate) node.threat = true;
    }
    // Three plies less the two that FindFirstMove takes off leave the one that Search needs.
    if (depth >= 3 * kPly && known.move == kNoMove && HasRootWindow(node)) {
      FindFirstMove<side>(tree, node);
      if (Stopped(tree)) return 0;
    }
  }
  return SearchMoves<side>(tree, node);
}

template int Search<kWhite>(SearchTree&, int, int, int, int, NullMove);
template int Search<kBlack>(SearchTree&, int, int, int, int, NullMove);

}  // namespace plovix
