// Passed pawns, and the races to promote them when a side has no piece to stop them.
#pragma once

#include "evaluation/material.h"
#include "plovix/pawn_hash_entry.h"
#include "plovix/position.h"

namespace plovix {

// White's passed pawns minus Black's, before the scaling.
int EvaluatePassedPawns(const Position& pos, const MaterialEntry& material,
                        const PawnHashEntry& pawns);

// Passed pawns count for more as the pieces come off.
inline int ScalePassedPawns(const MaterialEntry& material, int score) {
  return material.passed_scale * score / 86;
}

// Nearly a piece for the side that queens first, from White's view; 0 while the race is open.
int EvaluatePassedPawnRaces(const Position& pos, const PawnHashEntry& pawns, Side to_move);

}  // namespace plovix
