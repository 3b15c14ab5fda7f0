// The transposition table: bounds, best moves and mate threats of positions already searched. All
// threads share it without a lock. An entry may be torn between its key and its contents, which can
// cost a wrong score but no more, since a move from here is always tested before it is made.
#pragma once

#include <array>
#include <cstdint>

#include "platform/relaxed.h"
#include "plovix/search_tree.h"
#include "plovix/shared_data.h"
#include "search/settings.h"

namespace plovix {

enum class Bound : uint32_t { kNone, kLower, kUpper, kExact };

// Deeper than any search.
inline constexpr int kTablebaseDepth = 256;

// From the low end: score + 65536 (17 bits), depth (15), move (21), five spare bits, mate threat
// (1), bound (2) and age (3).
struct HashData {
  static constexpr int kScoreBias = 1 << 16;
  static constexpr int kDepthShift = 17;
  static constexpr int kMoveShift = 32;
  static constexpr int kThreatShift = 58;
  static constexpr int kBoundShift = 59;
  static constexpr int kAgeShift = 61;

  uint64_t bits;

  static constexpr HashData Pack(uint32_t age, Bound bound, bool threat, MoveWord move, int depth,
                                 int score) {
    return {uint64_t{age} << kAgeShift | static_cast<uint64_t>(bound) << kBoundShift |
            uint64_t{threat} << kThreatShift | uint64_t{move} << kMoveShift |
            static_cast<uint32_t>((depth << kDepthShift) + score + kScoreBias)};
  }

  int score() const { return static_cast<int>(bits & (2 * kScoreBias - 1)) - kScoreBias; }
  int depth() const { return static_cast<int>(static_cast<uint32_t>(bits) >> kDepthShift); }
  MoveWord move() const { return bits >> kMoveShift & kMoveBits; }
  bool threat() const { return (bits >> kThreatShift & 1) != 0; }
  Bound bound() const { return static_cast<Bound>(bits >> kBoundShift & 3); }
  uint32_t age() const { return static_cast<uint32_t>(bits >> kAgeShift); }

  HashData WithAge(uint32_t new_age) const {
    return {bits ^ uint64_t{age() ^ new_age} << kAgeShift};
  }
  HashData WithMove(MoveWord new_move) const {
    return {bits ^ uint64_t{move() ^ new_move} << kMoveShift};
  }
};

struct HashEntry {
  Relaxed<HashData> data;
  Relaxed<uint64_t> key;
};

struct HashBucket {
  HashEntry deepest;
  std::array<HashEntry, 2> newest;  // always replaced; a bit of the key chooses between them
};

inline constexpr size_t kDefaultHashBuckets = size_t{1} << 16;

inline HashBucket* hash_table = nullptr;
inline uint64_t hash_mask = 0;
inline int hash_slot_shift = 0;

// `buckets` is a power of two. Without the memory for it the old table stays, and the result is
// false.
[[nodiscard]] bool ResizeHashTable(size_t buckets);

inline size_t HashTableBytes() { return (hash_mask + 1) * sizeof(HashBucket); }

// Empties this table and the pawn table.
void InitializeHashTables();

// For when the evaluation has changed its mind: moves stay, but no entry is a bound any more.
enum class PawnTable : bool { kKeep, kClear };
void ClearHashTableScores(PawnTable pawn_table);

// Tells the evaluation what to look out for from the position at ply 1, and drops the stored scores
// that this makes wrong.
void PreEvaluate(const SearchTree& tree);

// Makes sure that the next search of this position tries `move` first.
void HashStoreMove(const Position& pos, Side side, MoveWord move);

inline uint64_t HashKey(const Position& pos, Side side) {
  return side == kWhite ? pos.hash_key : ~pos.hash_key;
}

inline HashBucket& BucketOf(uint64_t key) { return hash_table[key & hash_mask]; }

inline HashEntry& NewestEntry(HashBucket& bucket, uint64_t key) {
  return bucket.newest[key >> hash_slot_shift & 1];
}

inline void PrefetchBucket(uint64_t key) {
  const HashBucket& bucket = BucketOf(key);
  __builtin_prefetch(&bucket.deepest);
  __builtin_prefetch(&bucket.newest[1]);  // every other bucket straddles two cache lines
}

// A mate is stored as seen from its node, so that it holds at whatever ply the node comes again.
constexpr int ShiftMateScore(int score, int plies) {
  if (!IsMateScore(score)) return score;
  return score > 0 ? score + plies : score - plies;
}

enum class HashVerdict { kSearchOn, kFailsHigh, kFailsLow, kExact, kTablebase };

struct HashAnswer {
  HashVerdict verdict = HashVerdict::kSearchOn;
  int score = 0;  // of kExact and kTablebase
  MoveWord move = kNoMove;
  bool threat = false;
  bool avoid_null = false;  // a null-move search would fail low
};

[[gnu::always_inline]] inline HashAnswer HashProbe(const Position& pos, Side side, int ply,
                                                   int depth, int alpha, int beta) {
  const uint64_t key = HashKey(pos, side);
  HashAnswer answer;
  const auto decides = [&](HashEntry& entry) {
    if (entry.key != key) return false;
    const HashData data = entry.data;
    // Written only when it changes, to leave the line in the other threads' caches.
    if (data.age() != shared_data.transposition_age) {
      entry.data = data.WithAge(shared_data.transposition_age);
    }
    if (answer.move == kNoMove) answer.move = data.move();
    answer.threat = data.threat();
    if (data.bound() >= Bound::kUpper && data.score() < beta &&
        data.depth() >= depth - NullMoveReduction(depth, PieceUnits(pos, side))) {
      answer.avoid_null = true;
    }
    if (data.depth() < depth) return false;
    answer.score = ShiftMateScore(data.score(), 1 - ply);
    if (data.bound() == Bound::kExact) {
      answer.verdict =
          data.depth() == kTablebaseDepth ? HashVerdict::kTablebase : HashVerdict::kExact;
    } else if (data.bound() == Bound::kUpper && answer.score <= alpha) {
      answer.verdict = HashVerdict::kFailsLow;
    } else if (data.bound() == Bound::kLower && answer.score >= beta) {
      answer.verdict = HashVerdict::kFailsHigh;
    }
    return answer.verdict != HashVerdict::kSearchOn;
  };
  HashBucket& bucket = BucketOf(key);
  if (!decides(bucket.deepest)) decides(NewestEntry(bucket, key));
  return answer;
}

// The best move on record, if any; it may be no move of this position at all.
MoveWord HashMove(const Position& pos, Side side);

[[gnu::always_inline]] inline void HashStore(const Position& pos, Side side, const Node& node,
                                             Bound bound, int value, MoveWord move) {
  const uint64_t key = HashKey(pos, side);
  const uint32_t age = shared_data.transposition_age;
  HashBucket& bucket = BucketOf(key);
  HashEntry* entry = &NewestEntry(bucket, key);
  const HashData held = bucket.deepest.data;
  if (node.depth >= held.depth() || (held.age() != age && held.age() != 0)) {
    entry = &bucket.deepest;
    if (const uint64_t held_key = entry->key; held_key != key) {
      HashEntry& demoted = NewestEntry(bucket, held_key);
      demoted.data = held;
      demoted.key = held_key;
    }
  }
  entry->data = HashData::Pack(age, bound, node.threat, move, node.depth,
                               ShiftMateScore(value, node.ply - 1));
  entry->key = key;
}

}  // namespace plovix
