// The static exchange evaluator.
#pragma once

#include "plovix/move.h"
#include "plovix/position.h"
#include "position/attacks.h"

namespace plovix {

// By board code, from the black king to the white.
inline constexpr std::array<int, 13> swap_values = {10000, 900, 500, 300, 300, 100, 0,
                                                    100,   300, 300, 500, 900, 9900};

template <Side side>
int PlayOutExchange(const Position& pos, MoveWord move, int floor);

// What `side` wins in centipawns by the move, when both sides go on capturing on its square, the
// cheapest man first, for as long as it pays. A caller that needs to tell no losses apart gives a
// floor, and gets that for any result below it.
template <Side side>
[[gnu::always_inline]] inline int Swap(const Position& pos, MoveWord move, int floor = -kNoWindow) {
  // Most bad captures meet a pawn, and winning the pawn back is the best they can hope for.
  const int at_best =
      move_order_values[Captured(move)] - move_order_values[Mover(move)] + move_order_values[kPawn];
  if (at_best <= floor && (pawn_attack_table[side][To(move)] & Pawns(pos, Enemy(side))) != 0) {
    return floor;
  }
  return PlayOutExchange<side>(pos, move, floor);
}

}  // namespace plovix
