// The one record that all threads reach: the state of the running search, the clocks, and the
// settings of both. Times are centiseconds.
//
// While several threads search, the plain fields are either constant or guarded by `root_lock`,
// which the main thread also holds while it runs a command.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/clock.h"
#include "platform/relaxed.h"
#include "platform/spin_lock.h"
#include "plovix/chess.h"
#include "plovix/move.h"

namespace plovix {

// Bits of RootMove::status. The fail bits count the widenings of the window, in the first move.
inline constexpr uint32_t kRootFailLow = 0x07;
inline constexpr uint32_t kRootFailHigh = 0x38;
inline constexpr uint32_t kRootSerial = 0x40;  // likely to become best, so not shared out
inline constexpr uint32_t kRootReducible = 0x80;
inline constexpr uint32_t kRootSearched = 0x100;  // in this iteration

struct RootMove {
  uint64_t nodes;  // spent on its last search
  MoveWord move;
  uint32_t status;

  bool Has(uint32_t bits) const { return (status & bits) != 0; }
};

enum class SuddenDeath { kNo, kYes, kAfterNextControl };

struct SharedData {
  // Read at every node by every thread, and seldom written.
  alignas(kCacheLine) Relaxed<bool> abort_search = false;
  Relaxed<bool> time_abort = false;  // the abort is the clock's, or the user's "move now"
  Relaxed<int> smp_min_percent = 40;
  int iteration_depth = 0;
  int root_alpha = 0;
  int root_beta = 0;
  Side root_wtm = kBlack;
  Side game_wtm = kWhite;  // wtm as the search began; while pondering, not the root's side
  BySide<int> root_draw_score = {0, 0};
  uint32_t transposition_age = 0;
  bool trojan_check = false;  // the evaluation must look out for the trojan horse

  // The parallel search.
  alignas(kCacheLine) Relaxed<int> smp_idle_threads = 0;
  alignas(kCacheLine) SpinLock smp_lock;  // guards the handing out of work and of split blocks
  int smp_splits = 0;
  int smp_aborts = 0;
  int smp_max_blocks = 0;
  alignas(kCacheLine) SpinLock root_lock;  // taken after smp_lock and a split point's lock
  int max_threads = 0;
  Relaxed<int> smp_group = 4;  // threads at one split point
  bool smp_root = true;        // the root may be split
  bool smp_nice = true;        // without pondering, threads end after every search

  // The root of the search.
  int root_best = 0;   // so far in this iteration
  int root_value = 0;  // of the last completed iteration
  std::array<RootMove, kMaxMoves> root_moves{};
  int n_root_moves = 0;
  bool easy_move = false;
  bool root_is_predicted = false;  // the root lies one expected move ahead of the game

  // What the search is for.
  bool thinking = false;     // the engine's own move
  bool pondering = false;    // the opponent's time, or analysis
  bool puzzling = false;     // a move to ponder on
  bool book_search = false;  // a choice among book moves

  // The time for this move.
  int time_limit = 100;
  int absolute_time_limit = 0;
  int search_time_limit = 0;  // a fixed time for every move, or 0
  int next_status_time = 0;
  ClockStamp opponent_start_time = 0;
  ClockStamp opponent_end_time = 0;
  ClockStamp engine_start_time = 0;
  ClockStamp engine_end_time = 0;
  ClockStamp search_start_time = 0;
  ClockStamp search_end_time = 0;
  int64_t nps = 1000000;
  int nodes_between_checks = 1000000;  // of the clock and the input

  // The time control.
  int tc_moves = 60;
  int tc_time = 180000;
  int tc_time_remaining = 180000;
  int tc_opponent_time_remaining = 180000;
  int tc_moves_remaining = 60;
  int tc_secondary_moves = 30;
  int tc_secondary_time = 90000;
  int tc_increment = 0;
  SuddenDeath tc_sudden_death = SuddenDeath::kNo;
  SuddenDeath tc_sudden_death_at_start = SuddenDeath::kNo;  // of every game
  int tc_operator_time = 0;
  int tc_safety_margin = 0;
  int timebook_factor = 0;  // extra time, in percent, for the first moves out of book
  int timebook_span = 0;    // the moves over which it fades

  // The game.
  int move_number = 1;
  int moves_out_of_book = 0;
  Side engine_side = kBlack;
  bool opponent_is_computer = false;

  // Output.
  unsigned display_options = 3327;  // message classes: all but the root move lists
  int noise_level = 200000;         // nodes before variations are shown
  bool noise_passed = false;
  int kibitz_depth = 0;  // 0 for a book move
  std::string kibitz_text;
};

inline SharedData shared_data;

// Gives every field its start value.
inline void InitializeSharedData() {
  std::destroy_at(&shared_data);
  std::construct_at(&shared_data);
}

inline std::span<RootMove> RootMoves() {
  return {shared_data.root_moves.data(), static_cast<size_t>(shared_data.n_root_moves)};
}

inline int CountRootMoves(uint32_t bits) {
  return static_cast<int>(
      std::ranges::count_if(RootMoves(), [&](const RootMove& move) { return move.Has(bits); }));
}

// The move number at the root of the search.
inline int RootMoveNumber() {
  return shared_data.move_number +
         (shared_data.root_is_predicted && shared_data.root_wtm == kWhite);
}

inline int ThreadCount() { return std::max(shared_data.max_threads, 1); }

// Whether the caller stands inside a search, which holds the root record and the tables.
inline bool Searching() {
  return shared_data.thinking || shared_data.pondering || shared_data.puzzling;
}

}  // namespace plovix
