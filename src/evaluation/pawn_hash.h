// The pawn hash table, which all threads read and write without a lock.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/relaxed.h"
#include "plovix/pawn_hash_entry.h"

namespace plovix {

inline constexpr size_t kDefaultPawnHashEntries = 32768;
inline constexpr size_t kPawnHashEntryBytes = 40;

// The words of an entry, the key first. In a slot a checksum stands in the key's place and the
// other words are masked with the key, so a word of another entry reads as noise and spoils the
// checksum: a slot torn by two writers is a miss.
inline constexpr size_t kPawnHashWords = kPawnHashEntryBytes / sizeof(uint64_t);
using PawnHashSlot = std::array<Relaxed<uint64_t>, kPawnHashWords>;
static_assert(sizeof(PawnHashEntry) == kPawnHashEntryBytes);
static_assert(sizeof(PawnHashSlot) == kPawnHashEntryBytes);

inline PawnHashSlot spare_pawn_slot;  // serves as the table until one is allocated
inline PawnHashSlot* pawn_hash_table = &spare_pawn_slot;
inline size_t pawn_hash_mask = 0;

// Replaces the table with an empty one; `entries` is a power of two. Without the memory for it,
// the old table stays and the result is false.
bool ResizePawnHashTable(size_t entries);

void ClearPawnHashTable();

inline size_t PawnHashEntries() { return pawn_hash_mask + 1; }

inline PawnHashSlot& PawnSlotOf(uint64_t pawn_key) {
  return pawn_hash_table[pawn_key & pawn_hash_mask];
}

constexpr uint64_t AddToChecksum(uint64_t sum, uint64_t word) { return std::rotl(sum, 7) ^ word; }

// After a miss `entry` holds nothing of use.
inline bool ProbePawnEntry(uint64_t pawn_key, PawnHashEntry& entry) {
  const PawnHashSlot& slot = PawnSlotOf(pawn_key);
  uint64_t sum = entry.key = pawn_key;
#pragma GCC unroll 4
  for (size_t i = 1; i < kPawnHashWords; ++i) {
    const uint64_t word = slot[i] ^ pawn_key;
    std::memcpy(reinterpret_cast<std::byte*>(&entry) + i * sizeof word, &word, sizeof word);
    sum = AddToChecksum(sum, word);
  }
  return slot[0] == sum;
}

void StorePawnEntry(const PawnHashEntry& entry);

}  // namespace plovix
