// The static evaluation: a position's worth in centipawns, without looking ahead.
#pragma once

#include "plovix/search_tree.h"

namespace plovix {

// The score for `side`, which is to move at `ply`, within kMaxEvaluation. The costly terms are
// left out when the score lies so far outside the window that they would not bring it back.
template <Side side>
int Evaluate(SearchTree& tree, int ply, int alpha, int beta);

int Evaluate(SearchTree& tree, int ply, Side side, int alpha, int beta);

// Beyond this fifty-move count, scores fade towards the draw.
inline constexpr int kFadingFiftyMoveCount = 80;

// Most quiet moves leave the cheap terms as they are. After one that touches none of the telling
// squares, the opponent's evaluation is lazy and reaches its beta whenever the mover's alpha is at
// least `hopeless_from`.
struct QuietOutlook {
  int hopeless_from = kNoWindow;
  Bitboard telling_squares = 0;
};

template <Side side>
QuietOutlook ForeseeQuietMoves(SearchTree& tree, int ply);

// The terms one by one, each White's minus Black's. They need not add up to the total, which
// holds the pawn structure and the scalings too.
struct EvaluationTerms {
  int material;
  int development;
  int passed_pawns;  // scaled by the material left
  int passed_pawns_unscaled;
  int passed_pawn_races;
  int knights;
  int bishops;
  int rooks;
  int queens;
  int kings;
  int mobility;
  int combined;
  int total;
};

// For the position at the root, whose state must be at ply 1.
EvaluationTerms EvaluateTerms(SearchTree& tree, Side to_move);

}  // namespace plovix
