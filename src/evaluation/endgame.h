// Knowledge of endings: who can still win, how to mate without pawns, and what is drawish.
#pragma once

#include "evaluation/material.h"
#include "plovix/position.h"

namespace plovix {

struct WinningChances {
  bool white;
  bool black;
};

// For material that may be drawn; with more, both sides can win.
WinningChances EvaluateWinningChances(const Position& pos, const MaterialEntry& material);

// The stronger side's bonus for driving the enemy king to where it can be mated.
int EvaluateMate(const Position& pos, Side side);

// Shrinks White's score in an ending with bishops of opposite colours.
int ScaleOppositeBishops(const Position& pos, int score);

}  // namespace plovix
