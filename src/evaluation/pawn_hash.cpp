/*
 * Owns the memory behind the pawn hash table, and sizes, clears and fills it.
 */
#include "evaluation/pawn_hash.h"

#include <limits>
#include <numeric>
#include <utility>

#include "platform/memory.h"
#include "platform/worker_team.h"

namespace plovix {
namespace {

LargeMemory table_memory;

}  // namespace

bool ResizePawnHashTable(size_t entries) {
  if (entries > std::numeric_limits<size_t>::max() / kPawnHashEntryBytes) return false;
  // Nothing shared changes until the new memory is in hand, so a failed resize leaves the old
  // table in use.
  LargeMemory memory = SharedMalloc(entries * kPawnHashEntryBytes);
  if (!memory) return false;
  table_memory = std::move(memory);
  pawn_hash_table = reinterpret_cast<PawnHashSlot*>(table_memory.get());
  pawn_hash_mask = entries - 1;
  return true;
}

void ClearPawnHashTable() {
  const size_t entries = PawnHashEntries();
#pragma omp parallel for if (TeamPaysOff(entries * kPawnHashEntryBytes))
  for (size_t i = 0; i < entries; ++i) pawn_hash_table[i] = {};
  ReleaseWorkerTeam();
}

void StorePawnEntry(const PawnHashEntry& entry) {
  std::array<uint64_t, kPawnHashWords> words;
  std::memcpy(words.data(), &entry, sizeof entry);
  PawnHashSlot& slot = PawnSlotOf(entry.key);
  // The checksum covers the plain words, key included; the words after it are stored XORed with
  // the key, which a reader must undo first.
  slot[0] = std::accumulate(words.begin(), words.end(), uint64_t{0}, AddToChecksum);
  for (size_t i = 1; i < kPawnHashWords; ++i) slot[i] = words[i] ^ entry.key;
}

}  // namespace plovix
