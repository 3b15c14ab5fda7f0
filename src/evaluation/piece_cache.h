// The costly terms of positions met lately. They do not depend on the side to move, so a position
// comes again after every null move, and through transpositions. Each thread has its own cache.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "evaluation/weights.h"
#include "plovix/search_tree.h"
#include "plovix/shared_data.h"

namespace plovix {

struct PieceCacheEntry {
  static constexpr int kUnknown = std::numeric_limits<int>::min();

  uint64_t key;
  int pieces;  // the kings too
  int mobility;
};

inline constexpr size_t kPieceCacheEntries = size_t{1} << 16;

inline std::array<std::array<PieceCacheEntry, kPieceCacheEntries>, kMaxThreads> piece_cache;

inline PieceCacheEntry& PieceCacheSlot(const SearchTree& tree) {
  return piece_cache[tree.thread_number][tree.pos.hash_key % kPieceCacheEntries];
}

// Holds all that the terms depend on, so that the cache never needs clearing.
inline uint64_t PieceCacheKey(const Position& pos) {
  const int trojan_side = shared_data.trojan_check ? 1 + shared_data.root_wtm : 0;
  return pos.hash_key + 4 * weights_edition + trojan_side;
}

}  // namespace plovix
