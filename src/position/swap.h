// The static exchange evaluator.
#pragma once

#include "plovix/position.h"

namespace plovix {

// What `side` wins in centipawns by moving its man from `from` to `to`, when both sides go on
// capturing there, the cheapest man first, for as long as it pays.
template <Side side>
int Swap(const Position& pos, Square from, Square to);

}  // namespace plovix
