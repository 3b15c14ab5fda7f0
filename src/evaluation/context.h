// What the terms of one evaluation share.
#pragma once

#include "evaluation/material.h"
#include "plovix/pawn_hash_entry.h"
#include "plovix/position.h"

namespace plovix {

struct EvalContext {
  const Position& pos;
  const MaterialEntry& material;
  const PawnHashEntry& pawns;
  BySide<int> eval_side_sums = {};  // how near the side's pieces are to the enemy king
};

// Distance, looked up.
inline constexpr BySquare<BySquare<uint8_t>> distance_table = [] {
  BySquare<BySquare<uint8_t>> table{};
  for (Square a = A1; a <= H8; ++a) {
    for (Square b = A1; b <= H8; ++b) table[a][b] = static_cast<uint8_t>(Distance(a, b));
  }
  return table;
}();

}  // namespace plovix
