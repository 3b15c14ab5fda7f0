// Passed pawns, and the races to promote them when a side has no piece to stop them.
#pragma once

#include "evaluation/material.h"
#include "evaluation/pawns.h"
#include "plovix/pawn_hash_entry.h"
#include "plovix/position.h"
#include "position/attacks.h"

namespace plovix {

// The parts of the score below: from the pawns alone, and for a side without pieces.
int PassedPawnStructure(const Position& pos, const PawnHashEntry& pawns);
int LoneKingScore(const Position& pos, const PawnHashEntry& pawns);

// The sum over those of the pawns that have no other in front of them.
template <Side side>
int SumOverLeaders(const Position& pos, Bitboard pawns, const ByRank& value) {
  int sum = 0;
  for (const Square pawn : Squares(pawns)) {
    if ((forward_ray[side][pawn] & Pawns(pos, side)) == 0) {
      sum += value[RelativeRank(side, RankOf(pawn))];
    }
  }
  return sum;
}

// An enemy man in front of a passed pawn, and in the ending its own king beside or ahead of it.
template <Side side>
int BlockadeAndEscort(const Position& pos, const MaterialEntry& material, FileSet files) {
  if (files == 0) return 0;
  const Bitboard passers = Pawns(pos, side) & SquaresOf(files);
  const Bitboard blocked = passers & Shift(Men(pos, Enemy(side)), -Forward(side));
  const int loss = SumOverLeaders<side>(pos, blocked, weights.blockaded_passer);
  if (!material.eval_flag) return -loss;
  const Bitboard escorted =
      passers & Beside(King(pos, side) | forward_ray[Enemy(side)][pos.king_square[side]]);
  return SumOverLeaders<side>(pos, escorted, weights.supported_passer) - loss;
}

// White's passed pawns minus Black's, before the scaling.
inline int EvaluatePassedPawns(const Position& pos, const MaterialEntry& material,
                               const PawnHashEntry& pawns) {
  return pawns.passed_score + BlockadeAndEscort<kWhite>(pos, material, pawns.passed_files[kWhite]) -
         BlockadeAndEscort<kBlack>(pos, material, pawns.passed_files[kBlack]) +
         (material.side_without_pieces ? LoneKingScore(pos, pawns) : 0);
}

// Passed pawns count for more as the pieces come off.
inline int ScalePassedPawns(const MaterialEntry& material, int score) {
  return material.passed_scale * score / 86;
}

// Nearly a piece for the side that queens first, from White's view; 0 while the race is open.
int EvaluatePassedPawnRaces(const Position& pos, const PawnHashEntry& pawns, Side to_move);

}  // namespace plovix
