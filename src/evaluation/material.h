// What follows from the numbers of men alone: corrections to the plain piece values, the phase of
// the game, and how much the other terms can matter.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "evaluation/weights.h"
#include "plovix/position.h"

namespace plovix {

// Holds no weight, so it never goes stale.
struct MaterialEntry {
  uint64_t key;
  int correction;           // White minus Black
  int16_t piece_margin;     // about the most that the pieces' terms add up to
  int16_t mobility_margin;  // likewise for mobility alone
  // Numerators by which terms grow or fade as the pieces come off.
  int16_t protected_scale;
  int16_t passed_scale;
  int16_t development_scale;
  int8_t trade_winner;           // of an unequal trade: 1 for White, -1 for Black, or 0
  bool eval_flag;                // so little material is left that the kings come out
  BySide<bool> eval_side_flags;  // the side has enough material to attack the king
  bool may_be_drawn;             // so little that a side may be unable to win
  bool side_without_pieces;
  bool exchange_only;  // the pieces differ by rooks against as many minor pieces
};

// Fills in the entry and returns it.
const MaterialEntry& BuildMaterialEntry(const Position& pos, MaterialEntry& entry);

// All the piece counts in one word, four bits to each. Never 0, thanks to the kings.
inline uint64_t MaterialKey(const Position& pos) {
  const auto* counts = reinterpret_cast<const std::byte*>(&pos.piece_count);
  uint64_t first = 0;
  uint64_t last = 0;
  std::memcpy(&first, counts, sizeof first);
  std::memcpy(&last, counts + sizeof pos.piece_count - sizeof last, sizeof last);
  return first | last << 4;
}

// A search meets few distributions of material, so each thread remembers the recent ones. The
// entry holds until the thread's next call.
inline const MaterialEntry& ProbeMaterial(const Position& pos) {
  constexpr int kBits = 9;
  constexpr uint64_t kScatter = 0x9e3779b97f4a7c15;
  static thread_local constinit std::array<MaterialEntry, 1 << kBits> recent{};
  const uint64_t key = MaterialKey(pos);
  MaterialEntry& entry = recent[key * kScatter >> (64 - kBits)];
  return entry.key == key ? entry : BuildMaterialEntry(pos, entry);
}

inline int EvaluateMaterial(const Position& pos, const MaterialEntry& material) {
  return pos.material_evaluation + material.correction + material.trade_winner * weights.bad_trade;
}

}  // namespace plovix
