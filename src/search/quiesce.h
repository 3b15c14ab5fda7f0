// The search beyond the horizon: captures are played out, so that only quiet positions are scored.
#pragma once

#include "evaluation/evaluate.h"
#include "plovix/search_tree.h"
#include "search/poll.h"

namespace plovix {

// For a side that cannot be content with standing pat.
template <Side side>
int SearchCaptures(SearchTree& tree, int alpha, int beta, int ply, int stand_pat);

// Most calls end with the evaluation, so this much is inlined.
template <Side side>
[[gnu::always_inline]] inline int Quiesce(SearchTree& tree, int alpha, int beta, int ply) {
  if (ply >= kMaxPly) return beta;
  CountNode(tree);
  const int stand_pat = Evaluate<side>(tree, ply, alpha, beta);
  return stand_pat >= beta ? stand_pat : SearchCaptures<side>(tree, alpha, beta, ply, stand_pat);
}

}  // namespace plovix
