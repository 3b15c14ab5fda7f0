/*
 * Checks the pawn hash table through its public calls: an entry survives refused resizes until the
 * table is cleared, and a slot holding words of two different entries matches neither key.
 */
#include "evaluation/pawn_hash.h"

#include <gtest/gtest.h>

#include "evaluation/pawns.h"
#include "plovix/search_tree.h"
#include "support/positions.h"

namespace plovix::test {
namespace {

TEST(PawnHash, KeepsAnEntryUntilClearedOrReplaced) {
  ASSERT_TRUE(ResizePawnHashTable(256));
  SetUpFen(kBusyMiddlegame);
  const PawnHashEntry stored = BuildPawnEntry(root_tree.pos);
  StorePawnEntry(stored);

  // A refused resize must leave the 256 entries and their contents in place, as the later probe
  // shows.
  EXPECT_FALSE(ResizePawnHashTable(size_t{1} << 50));
  EXPECT_FALSE(ResizePawnHashTable(size_t{1} << 63));
  EXPECT_EQ(PawnHashEntries(), 256U);

  PawnHashEntry found{};
  // Adding 256 leaves the low eight bits of the key unchanged, so the higher bits must tell the
  // keys apart.
  EXPECT_FALSE(ProbePawnEntry(stored.key + 256, found));
  ASSERT_TRUE(ProbePawnEntry(stored.key, found));
  EXPECT_EQ(found.score, stored.score);
  EXPECT_EQ(found.protected_balance, stored.protected_balance);
  ClearPawnHashTable();
  EXPECT_FALSE(ProbePawnEntry(stored.key, found));
}

TEST(PawnHash, EveryMixtureOfTwoEntriesIsAMiss) {
  ASSERT_TRUE(ResizePawnHashTable(1));
  PawnHashSlot& slot = PawnSlotOf(0);
  uint64_t old_key = 0;
  PawnHashSlot old_slot;
  ForRandomPositions(6, [&] {
    const uint64_t key = root_tree.pos.pawn_hash_key;
    // With equal keys a mixture could rightly hit, and zero marks that no entry has been kept yet.
    if (key == old_key || key == 0) return;
    StorePawnEntry(BuildPawnEntry(root_tree.pos));
    const PawnHashSlot new_slot = slot;
    // Each set bit takes that word from the new entry; with three words the masks run from 1 to 6,
    // leaving out all old (0) and all new (7).
    for (Bitboard written = 1; old_key != 0 && written + 1 < 1U << kPawnHashWords; ++written) {
      slot = old_slot;
      for (const int word : Squares(written)) slot[word] = new_slot[word];
      PawnHashEntry found;
      ASSERT_FALSE(ProbePawnEntry(key, found) || ProbePawnEntry(old_key, found));
    }
    old_key = key;
    old_slot = new_slot;
  });
}

}  // namespace
}  // namespace plovix::test
