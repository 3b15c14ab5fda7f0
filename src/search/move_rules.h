// How one move is searched: extensions, reductions, futility and the re-searches. The serial move
// loop, the split one and the root all follow these rules.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "position/make.h"
#include "search/hash.h"
#include "search/move_picker.h"
#include "search/poll.h"
#include "search/quiesce.h"
#include "search/search.h"
#include "search/settings.h"

namespace plovix {

// Makes the move that the picker gave, unless it is illegal.
template <Side side>
[[gnu::always_inline]] inline bool TryMove(SearchTree& tree, int ply, Pick pick) {
  tree.current_move[ply] = pick.move;
  tree.picker_phase[ply] = pick.phase;
  MakeMove<side>(tree, ply, pick.move);
  PrefetchBucket(HashKey(tree.pos, Enemy(side)));
  if (tree.in_check[ply] || !InCheck(tree.pos, side)) return true;
  UnmakeMove<side>(tree, ply, pick.move);
  return false;
}

// Extensions fade out between twice and four times the depth of the iteration, which ends long
// series of checks. An only move costs little, and is always extended.
inline int LimitExtension(int extension, int ply, bool only_reply) {
  const int full = std::min(extension, kPly);
  const int iteration = shared_data.iteration_depth;
  if (ply <= 2 * iteration || only_reply) return full;
  if (ply > 4 * iteration) return 0;
  return (4 * iteration - ply) * full / (2 * iteration);
}

// A late quiet move is searched less deeply, unless it is that of a passed pawn.
template <Side side>
[[gnu::always_inline]] inline int Reduction(SearchTree& tree, const Node& node) {
  ++tree.stats.reduce_candidates;
  const MoveWord move = tree.current_move[node.ply];
  const int reduction = reduce_value;
  if (node.depth - reduction - kPly < reduce_min_depth || tree.in_check[node.ply] ||
      !IsQuiet(move)) {
    return 0;
  }
  if (Mover(move) == kPawn &&
      (passed_pawn_mask[side][To(move)] & Pawns(tree.pos, Enemy(side))) == 0) {
    return 0;
  }
  ++tree.stats.reductions_done;
  return reduction;
}

// The depth that the move just made gains or loses. Notes whether it gives check.
template <Side side>
[[gnu::always_inline]] inline int SearchControl(SearchTree& tree, const Node& node) {
  const int ply = node.ply;
  const bool gives_check = tree.in_check[ply + 1] = InCheck(tree.pos, Enemy(side));
  const bool only_reply =
      tree.in_check[ply] && tree.move_list_start[ply + 1] - tree.move_list_start[ply] == 1;
  int extension = 0;
  if (node.threat) {
    extension += ext_mate_threat;
    ++tree.stats.mate_threat_extensions_done;
  }
  if (gives_check) {
    extension += ext_check;
    ++tree.stats.check_extensions_done;
  }
  if (only_reply) {
    extension += ext_one_reply;
    ++tree.stats.one_reply_extensions_done;
  }
  if (extension > 0) return LimitExtension(extension, ply, only_reply);
  return tree.picker_phase[ply] == Phase::kRemaining ? -Reduction<side>(tree, node) : 0;
}

// The value for `side` of the position after its move at `ply`.
template <Side side>
[[gnu::always_inline]] inline int SearchReply(SearchTree& tree, int alpha, int beta, int depth,
                                              int ply, NullMove null_move = NullMove::kAllowed) {
  return depth >= kPly ? -Search<Enemy(side)>(tree, -beta, -alpha, depth, ply + 1, null_move)
                       : -Quiesce<Enemy(side)>(tree, -beta, -alpha, ply + 1);
}

// The first move of a node gets the whole window.
template <Side side>
[[gnu::always_inline]] inline int SearchFirstMove(SearchTree& tree, const Node& node,
                                                  int extension) {
  const int depth = node.depth - kPly + extension;
  const int value = SearchReply<side>(tree, node.alpha, node.beta, depth, node.ply);
  if (extension >= 0 || depth < kPly || value <= node.alpha || Stopped(tree)) return value;
  return SearchReply<side>(tree, node.alpha, node.beta, node.depth - kPly, node.ply);
}

// Near the leaves, a move that leaves the material far below alpha gets less depth, or none.
template <Side side>
[[gnu::always_inline]] inline int DepthAfterFutility(const SearchTree& tree, const Node& node,
                                                     int depth) {
  constexpr int kFirstFutilityPly = 5;
  constexpr int kNearMate = kMateThreshold - 200;
  if (node.depth >= 5 * kPly || node.ply < kFirstFutilityPly || tree.in_check[node.ply] ||
      tree.in_check[node.ply + 1] || std::abs(node.alpha) >= kNearMate) {
    return depth;
  }
  const int shortfall = node.alpha - SeenBy(side, tree.pos.material_evaluation);
  if (node.depth < 3 * kPly) return shortfall >= (piece_values[kBishop] + 1) / 2 ? 0 : depth;
  return shortfall >= (piece_values[kQueen] + 1) / 2 ? depth - kPly : depth;
}

enum class MoveLoop { kSerial, kSplit, kRoot };

// A later move is first asked, cheaply, whether it beats alpha at all.
template <Side side, MoveLoop loop>
[[gnu::always_inline]] inline int SearchLaterMove(SearchTree& tree, const Node& node,
                                                  int extension) {
  const int alpha = node.alpha;
  const int normal_depth = node.depth - kPly;
  const int own_depth = normal_depth + extension;
  const int scout_depth = DepthAfterFutility<side>(tree, node, own_depth);
  int value = SearchReply<side>(tree, alpha, alpha + 1, scout_depth, node.ply);
  if (value <= alpha || Stopped(tree)) return value;

  // A cut-off at a split point throws other threads' work away, so there futility is verified too.
  const bool shortened = (loop == MoveLoop::kSplit ? scout_depth : own_depth) < normal_depth;
  if (shortened && scout_depth >= kPly) {
    value = SearchReply<side>(tree, alpha, alpha + 1, normal_depth, node.ply);
  }
  if (value <= alpha || value >= node.beta || Stopped(tree)) return value;

  const int razored_depth = node.depth < 3 * kPly ? own_depth : scout_depth;
  const int depth = loop == MoveLoop::kRoot ? own_depth : std::max(razored_depth, normal_depth);
  return SearchReply<side>(tree, alpha, node.beta, depth, node.ply);
}

}  // namespace plovix
