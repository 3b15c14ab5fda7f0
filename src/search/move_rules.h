// How the moves of a node are searched: extensions, reductions, futility and the re-searches. The
// serial move loop, the split one and the root all follow these rules.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "evaluation/evaluate.h"
#include "position/checks.h"
#include "position/make.h"
#include "search/hash.h"
#include "search/move_picker.h"
#include "search/poll.h"
#include "search/quiesce.h"
#include "search/search.h"
#include "search/settings.h"

namespace plovix {

// The value for `side` of the position after its move at `ply`.
template <Side side>
[[gnu::always_inline]] inline int SearchReply(SearchTree& tree, int alpha, int beta, int depth,
                                              int ply, NullMove null_move = NullMove::kAllowed) {
  return depth >= kPly ? -Search<Enemy(side)>(tree, -beta, -alpha, depth, ply + 1, null_move)
                       : -Quiesce<Enemy(side)>(tree, -beta, -alpha, ply + 1);
}

enum class MoveLoop { kSerial, kSplit, kRoot };

// Serves one node, whose alpha the caller raises as the moves come in.
template <Side side, MoveLoop loop>
class MoveSearcher {
 public:
  [[gnu::always_inline]] MoveSearcher(SearchTree& tree, const Node& node)
      : tree_(tree),
        node_(node),
        checks_(tree.pos, tree.ply_state[node.ply]),
        in_check_(tree.in_check[node.ply]),
        reduction_(reduce_value),
        may_reduce_(!in_check_ && NormalDepth() - reduction_ >= reduce_min_depth),
        futility_margin_(FutilityMargin()) {
    SavePosition(tree, node.ply);
  }

  [[gnu::always_inline]] bool IsLegal(MoveWord move) const {
    return in_check_ || checks_.IsLegal(tree_, node_.ply, move);
  }

  // The first move gets the whole window.
  [[gnu::always_inline]] int SearchFirst(Pick pick) {
    tree_.current_move[node_.ply] = pick.move;
    const bool gives_check = checks_.GivesCheck(tree_, node_.ply, pick.move);
    const int depth = NormalDepth() + SearchControl(pick, gives_check);
    Make(pick.move, gives_check);
    int value = Reply(node_.beta, depth);
    if (depth < NormalDepth() && depth >= kPly && BeatsAlpha(value)) {
      value = Reply(node_.beta, NormalDepth());
    }
    UnmakeMove(tree_, node_.ply, side);
    return value;
  }

  // A later move is first asked, cheaply, whether it beats alpha at all.
  [[gnu::always_inline]] int SearchLater(Pick pick) {
    tree_.current_move[node_.ply] = pick.move;
    const bool gives_check = checks_.GivesCheck(tree_, node_.ply, pick.move);
    const int depth = NormalDepth() + SearchControl(pick, gives_check);
    if (!gives_check && IsHopeless(pick.move, depth)) return node_.alpha;
    Make(pick.move, gives_check);
    const int scout_depth = gives_check || depth < kPly ? depth : DepthAfterFutility(depth);
    int value = Reply(node_.alpha + 1, scout_depth);
    if (BeatsAlpha(value)) value = SearchAgain(value, depth, scout_depth);
    UnmakeMove(tree_, node_.ply, side);
    return value;
  }

 private:
  int NormalDepth() const { return node_.depth - kPly; }
  bool BeatsAlpha(int value) const { return value > node_.alpha && !Stopped(tree_); }

  [[gnu::always_inline]] int Reply(int beta, int depth) {
    return SearchReply<side>(tree_, node_.alpha, beta, depth, node_.ply);
  }

  [[gnu::always_inline]] void Make(MoveWord move, bool gives_check) {
    tree_.in_check[node_.ply + 1] = gives_check;
    MakeMove<side>(tree_, node_.ply, move);
    if (NormalDepth() >= kPly) PrefetchBucket(HashKey(tree_.pos, Enemy(side)));
  }

  // The depth that a move gains or loses.
  [[gnu::always_inline]] int SearchControl(Pick pick, bool gives_check) {
    if (node_.threat || gives_check || in_check_) {
      if (const std::optional<int> extension = Extension(gives_check)) return *extension;
    }
    if (pick.phase != Phase::kRemaining) return 0;
    ++tree_.stats.reduce_candidates;
    if (!may_reduce_ || !IsQuiet(pick.move) || IsPassedPawnMove(pick.move)) return 0;
    ++tree_.stats.reductions_done;
    return -reduction_;
  }

  // Extensions fade out between twice and four times the depth of the iteration, which ends long
  // series of checks. An only move costs little, and is always extended.
  [[gnu::always_inline]] std::optional<int> Extension(bool gives_check) {
    const int ply = node_.ply;
    const bool only_reply =
        in_check_ && tree_.move_list_start[ply + 1] - tree_.move_list_start[ply] == 1;
    int sum = 0;
    const auto extend_if = [&](bool reason, const Relaxed<int>& amount, uint64_t& counter) {
      if (!reason) return;
      sum += amount;
      ++counter;
    };
    extend_if(node_.threat, ext_mate_threat, tree_.stats.mate_threat_extensions_done);
    extend_if(gives_check, ext_check, tree_.stats.check_extensions_done);
    extend_if(only_reply, ext_one_reply, tree_.stats.one_reply_extensions_done);
    if (sum == 0) return std::nullopt;

    const int full = std::min(sum, kPly);
    const int iteration = shared_data.iteration_depth;
    if (ply <= 2 * iteration || only_reply) return full;
    return std::max(4 * iteration - ply, 0) * full / (2 * iteration);
  }

  bool IsPassedPawnMove(MoveWord move) const {
    return Mover(move) == kPawn &&
           (passed_pawn_mask[side][To(move)] & Pawns(tree_.pos, Enemy(side))) == 0;
  }

  int FutilityMargin() const {
    constexpr int kFirstFutilityPly = 5;
    if (node_.depth >= 5 * kPly || node_.ply < kFirstFutilityPly || in_check_) {
      return std::numeric_limits<int>::max();
    }
    return (piece_values[node_.depth < 3 * kPly ? kBishop : kQueen] + 1) / 2;
  }

  // Near the leaves, a move that gives no check and leaves the material far below alpha gets less
  // depth, or none.
  [[gnu::always_inline]] int DepthAfterFutility(int depth) const {
    constexpr int kNearMate = kMateThreshold - 200;
    const int shortfall = node_.alpha - SeenBy(side, tree_.pos.material_evaluation);
    if (shortfall < futility_margin_ || std::abs(node_.alpha) >= kNearMate) return depth;
    return node_.depth < 3 * kPly ? 0 : depth - kPly;
  }

  // A quiet move into the quiescence search is answered by standing pat on a lazy evaluation, when
  // alpha is far enough away. That is known beforehand for most such moves at once, so they are
  // counted as the nodes that they would be, and never made.
  [[gnu::always_inline]] bool IsHopeless(MoveWord move, int depth) {
    if (!IsQuiet(move) || (depth >= kPly && DepthAfterFutility(depth) >= kPly)) return false;
    if (!outlook_) outlook_ = ForeseeQuietMoves<side>(tree_, node_.ply);
    if (node_.alpha < outlook_->hopeless_from || Contains(outlook_->telling_squares, From(move)) ||
        Contains(outlook_->telling_squares, To(move))) {
      return false;
    }
    CountNode(tree_);
    ++tree_.stats.evaluations;
    return true;
  }

  // The move has beaten alpha: first any lost depth is given back, then the window is opened.
  [[gnu::always_inline]] int SearchAgain(int value, int depth, int scout_depth) {
    // A cut-off at a split point throws other threads' work away, so there futility is doubted too.
    const bool shortened = (loop == MoveLoop::kSplit ? scout_depth : depth) < NormalDepth();
    if (shortened && scout_depth >= kPly) value = Reply(node_.alpha + 1, NormalDepth());
    if (value >= node_.beta || !BeatsAlpha(value)) return value;
    if (loop == MoveLoop::kRoot) return Reply(node_.beta, depth);
    return Reply(node_.beta, std::max(node_.depth < 3 * kPly ? depth : scout_depth, NormalDepth()));
  }

  SearchTree& tree_;
  const Node& node_;
  const CheckMap<side> checks_;
  const bool in_check_;
  const int reduction_;
  const bool may_reduce_;  // late quiet moves
  const int futility_margin_;
  std::optional<QuietOutlook> outlook_;
};

}  // namespace plovix
