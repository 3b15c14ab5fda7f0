// The working record of one thread's search: the position, the path that led to it, and what each
// ply of that path needs to go on. The root record also holds the game's position, at ply 0.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/relaxed.h"
#include "platform/spin_lock.h"
#include "plovix/chess.h"
#include "plovix/move.h"
#include "plovix/pawn_hash_entry.h"
#include "plovix/position.h"

namespace plovix {

// One entry for every ply that a search can reach.
template <typename T>
using ByPly = std::array<T, kMaxPly + 1>;

// The same with room for a move at the trial ply and the position after it.
template <typename T>
using ByAnyPly = std::array<T, kTrialPly + 2>;

// The stages of the move picker; the one that produced a move tells how promising it is.
enum class Phase : uint8_t {
  kNone,
  kHashMove,
  kGenerateCaptures,
  kGoodCaptures,
  kFirstKiller,
  kSecondKiller,
  kGenerateNonCaptures,
  kSortEvasions,
  kRemaining,
};

struct NextStatus {
  Phase phase;
  int remaining;  // good captures not yet handed out
  MoveWord* cursor;
};

enum class PathSource : uint8_t { kSearch, kHashTable, kTablebase };

// A variation: path[p] is the move of ply p, up to ply pathl.
struct PathRecord {
  ByPly<MoveWord> path;
  PathSource path_source;  // what ended it
  uint8_t pathl;
  uint8_t path_depth;  // the iteration that found it

  void Clear() { pathl = path_depth = 0; }

  // The line as it goes on once that many of its moves have been played.
  PathRecord After(int plies) const {
    PathRecord rest = *this;
    rest.pathl = static_cast<uint8_t>(std::max(pathl - plies, 0));
    std::copy_n(path.begin() + 1 + plies, rest.pathl, rest.path.begin() + 1);
    return rest;
  }
};

struct SearchStatistics {
  uint64_t fail_highs;
  uint64_t fail_high_first_move;
  uint64_t evaluations;
  uint64_t egtb_probes;
  uint64_t egtb_hits;
  uint64_t check_extensions_done;
  uint64_t one_reply_extensions_done;
  uint64_t mate_threat_extensions_done;
  uint64_t passed_pawn_extensions_done;  // reported, though this search grants none
  uint64_t reduce_candidates;
  uint64_t reductions_done;
};

// What the moves of a node are searched with.
struct Node {
  int alpha;
  int beta;
  int depth;
  int ply;
  bool threat;  // the side to move would be mated if it passed
};

// How far the search of a move list has come, for the status display.
struct ListProgress {
  int16_t left;
  int16_t length;
};

inline constexpr int kRepetitionListSize = 128;

// The game keeps this many keys of each side, more than the fifty-move rule lets matter; the rest
// of the list is for the search.
inline constexpr int kMaxGameKeys = kRepetitionListSize / 2;

struct alignas(128) SearchTree {
  Position pos;
  uint64_t nodes_searched;
  BySide<int> repetition_index;
  SearchStatistics stats;

  PawnHashEntry pawn_entry;  // of the pawn structure last evaluated

  ByAnyPly<PlyState> ply_state;
  // The keys of the earlier positions in which each side was to move: the game's, then the path's.
  BySide<std::array<uint64_t, kRepetitionListSize>> repetition_list;

  ByPly<MoveWord> current_move;
  ByPly<MoveWord> hash_move;
  ByPly<std::array<MoveWord, 2>> killers;  // the newest first
  ByPly<bool> in_check;
  ByPly<NextStatus> next_status;
  ByAnyPly<MoveWord*> move_list_start;  // the moves of a ply end where those of the next begin
  ByPly<PathRecord> pv;                 // a node at ply p leaves its line in pv[p - 1]
  std::array<int, kMaxMoves> sort_keys;
  ByAnyPly<Position> save_position;  // as it was before the move of each ply

  // As a split block: the node that this record helps with. Other threads only ever set `stop`.
  alignas(kCacheLine) Relaxed<bool> stop;
  Relaxed<ListProgress> progress;  // at the ply below that node
  int thread_number;
  SearchTree* parent;
  bool in_use;

  // As a split point: its own node that others help with. Guarded by `lock`.
  alignas(kCacheLine) SpinLock lock;
  Node split;
  Side split_wtm;
  uint64_t split_nodes;  // of the whole search, as far as they were known at the split
  int split_best_value;
  ByPly<std::array<MoveWord, 2>> split_killers;  // of the block that found that value
  std::atomic<int> worker_count;
  std::array<SearchTree*, kMaxThreads> siblings;  // by thread, the block that works here

  alignas(kCacheLine) std::array<MoveWord, (kMaxPly + 1) * kMaxMoves> move_list;
};

inline SearchTree root_tree{};

// The nodes of the search so far, without those that other threads have not yet handed in.
inline uint64_t NodesSoFar(const SearchTree& tree) {
  return tree.nodes_searched + (tree.parent != nullptr ? tree.parent->split_nodes : 0);
}

// Forgets the killers of the root record.
inline void InitializeKillers() { root_tree.killers = {}; }

}  // namespace plovix
