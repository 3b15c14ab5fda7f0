/*
 * Manages the transposition table as a whole and gives access to its moves from outside the
 * search. ResizeHashTable sets the pointer, mask and shift that the other functions index with, so
 * it has to succeed first; it writes no entries, which is left to InitializeHashTables.
 * PreEvaluate remembers its last finding between calls and drops stored scores when that changes.
 */
#include "search/hash.h"

#include <bit>
#include <span>
#include <utility>

#include "console/print.h"
#include "evaluation/evaluate.h"
#include "evaluation/pawn_hash.h"
#include "platform/memory.h"
#include "plovix/game_state.h"
#include "plovix/shared_data.h"
#include "position/bitboards.h"

namespace plovix {
namespace {

// An emptied entry is of the oldest age, so that any search replaces it.
constexpr uint32_t kOldestAge = 7;

LargeMemory table_memory;
bool last_trojan_check = false;

template <typename Visit>
void ForEachEntry(Visit visit) {
  for (HashBucket& bucket : std::span(hash_table, hash_mask + 1)) {
    visit(bucket.deepest);
    for (HashEntry& entry : bucket.newest) visit(entry);
  }
}

// A minor piece offered in front of the castled king: taking it with the rook pawn would open the
// file for the enemy's queen and rook.
bool TrojanHorseOffered(const Position& pos, Side defender, bool queen_side) {
  const Side attacker = Enemy(defender);
  // Squares are named as for a king castled on White's king side. MirrorFile turns G1 into B1 for
  // the other wing, and Relative then adapts the square to the defender.
  const auto stands = [&](Bitboard men, Square square) {
    return Contains(men, Relative(defender, queen_side ? MirrorFile(square) : square));
  };
  return Queens(pos, attacker) != 0 && Rooks(pos, attacker) != 0 &&
         (stands(King(pos, defender), G1) || stands(King(pos, defender), H1)) &&
         stands(Knights(pos, attacker) | Bishops(pos, attacker), G4) &&
         stands(Pawns(pos, defender), H3) && stands(Pawns(pos, attacker), H5);
}

}  // namespace

bool ResizeHashTable(size_t buckets) {
  LargeMemory memory = SharedMalloc(buckets * sizeof(HashBucket));
  if (!memory) return false;
  // The old block is given up here while hash_table still points into it, so no thread may be
  // using the table.
  table_memory = std::move(memory);
  hash_table = reinterpret_cast<HashBucket*>(table_memory.get());
  hash_mask = buckets - 1;
  // With 65536 buckets the mask covers bits 0 to 15 of the key and the shift is 16, so bit 16
  // chooses the newest slot independently of the bucket.
  hash_slot_shift = std::countr_zero(buckets);
  return true;
}

void InitializeHashTables() {
  shared_data.transposition_age = 0;
  ForEachEntry([](HashEntry& entry) {
    entry.data = HashData{}.WithAge(kOldestAge);
    entry.key = 0;
  });
  ClearPawnHashTable();
}

void ClearHashTableScores(PawnTable pawn_table) {
  ForEachEntry([](HashEntry& entry) {
    const HashData data = entry.data;
    // With no bound HashProbe can reach no verdict, yet move and threat still come through. The
    // kept depth lets a deep entry go on holding its place against shallower ones of the same age.
    entry.data =
        HashData::Pack(data.age(), Bound::kNone, data.threat(), data.move(), data.depth(), 0);
  });
  if (pawn_table == PawnTable::kClear) ClearPawnHashTable();
  root_tree.pawn_entry = {};
}

void PreEvaluate(const SearchTree& tree) {
  bool trojan = false;
  for (const Side side : kSides) {
    trojan = trojan || TrojanHorseOffered(tree.pos, side, false) ||
             TrojanHorseOffered(tree.pos, side, true);
  }
  shared_data.trojan_check = trojan;
  shared_data.game_wtm = wtm;
  if (std::exchange(last_trojan_check, trojan) != trojan) {
    if (trojan) Print(kGeneral, "              trojan check enabled\n");
    Print(kGeneral, "              clearing hash tables\n");
    ClearHashTableScores(PawnTable::kClear);
  }
  if (tree.ply_state[1].fifty_move_count > kFadingFiftyMoveCount) {
    ClearHashTableScores(PawnTable::kKeep);
    Print(kGeneral, "              clearing hash tables (50 moves fix)\n");
  }
}

void HashStoreMove(const Position& pos, Side side, MoveWord move) {
  const uint64_t key = HashKey(pos, side);
  HashBucket& bucket = BucketOf(key);
  // HashProbe looks at the deepest entry first and keeps the first move it finds, so a move stored
  // only in a newest slot would be hidden by an older one here.
  const bool in_deepest = bucket.deepest.key == key && bucket.deepest.data.get().age() != 0;
  HashEntry& entry = in_deepest ? bucket.deepest : NewestEntry(bucket, key);
  if (entry.key == key) {
    entry.data = entry.data.get().WithMove(move);
  } else {
    entry.data = HashData::Pack(shared_data.transposition_age, Bound::kNone, false, move, 0, 0);
    entry.key = key;
  }
}

MoveWord HashMove(const Position& pos, Side side) {
  // At depth 257 even a tablebase entry of depth 256 is too shallow to decide, so the probe goes
  // through both entries and returns just the move.
  constexpr int kDeeperThanAnyEntry = kTablebaseDepth + 1;
  return HashProbe(pos, side, 0, kDeeperThanAnyEntry, -kInfinity, kInfinity).move;
}

}  // namespace plovix
