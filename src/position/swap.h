// The static exchange evaluator.
#pragma once

#include <algorithm>

#include "plovix/move.h"
#include "plovix/position.h"
#include "position/attacks.h"

namespace plovix {

// By board code, from the black king to the white.
inline constexpr std::array<int, 13> swap_values = {10000, 900, 500, 300, 300, 100, 0,
                                                    100,   300, 300, 500, 900, 9900};

// The long way, for when both sides have more to bring to the square.
template <Side side>
int PlayOutExchange(const Position& pos, MoveWord move, Bitboard attackers, int floor);

// What `side` wins in centipawns by the move, when both sides go on capturing on its square, the
// cheapest man first, for as long as it pays. A caller that needs to tell no losses apart gives a
// floor, and gets that for any result below it.
template <Side side>
[[gnu::always_inline]] inline int Swap(const Position& pos, MoveWord move, int floor = -kNoWindow) {
  constexpr Side kEnemy = Enemy(side);
  const Square to = To(move);
  const int gain = swap_values[pos.board[to] + kKing];
  const int if_retaken = gain - move_order_values[Mover(move)];
  // Many bad captures meet a pawn, and to win that back is the best they can hope for.
  const auto hopeless_against = [&](Piece defender, Bitboard squares) {
    return (squares & pos.bitboards[kEnemy][defender]) != 0 &&
           if_retaken + move_order_values[defender] <= floor;
  };
  if (hopeless_against(kPawn, pawn_attack_table[side][to]) ||
      hopeless_against(kKnight, knight_attack_table[to])) {
    return floor;
  }

  // The mover opens its line to the square, unless it is the king.
  const Bitboard occupied = Occupied(pos) ^ SquareBit(From(move));
  const Bitboard attackers = AttacksTo(pos, to, occupied | King(pos, side)) & occupied;
  const Bitboard defenders = attackers & Men(pos, kEnemy);
  if (defenders == 0) return gain;
  if (attackers == defenders &&
      (SlidersTo(pos, to, occupied ^ defenders) & occupied & Men(pos, side)) == 0) {
    return std::max(if_retaken, floor);
  }
  return PlayOutExchange<side>(pos, move, attackers, floor);
}

}  // namespace plovix
