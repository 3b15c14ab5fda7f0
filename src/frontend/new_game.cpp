/*
 * Clears what one game leaves behind and puts back the settings that may have been changed for one
 * opponent. NewGame wipes the old state before it sets up the board, hash tables, book and clocks.
 * It ends by restoring the snapshot taken by SaveGameDefaults.
 */
#include "frontend/new_game.h"

#include <optional>
#include <tuple>

#include "book/book_file.h"
#include "book/learn.h"
#include "book/probe.h"
#include "console/print.h"
#include "frontend/game_files.h"
#include "frontend/resign.h"
#include "game/game.h"
#include "game/pgn_tags.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"
#include "search/hash.h"
#include "search/kibitz.h"
#include "search/time.h"

namespace plovix {
namespace {

// A tuple of references: copying from it saves the settings, and assigning to it writes them back.
auto PerGameSettings() {
  return std::tie(book_width, kibitz_level, ics_channel, resign_threshold, resign_count, draw_count,
                  learning, accept_draws);
}

// Empty until SaveGameDefaults runs; until then NewGame leaves the settings alone.
std::optional<std::tuple<int, int, int, int, int, int, int, bool>> game_defaults;

void ForgetLastGame() {
  SharedData& s = shared_data;
  s.moves_out_of_book = s.kibitz_depth = 0;
  s.trojan_check = s.opponent_is_computer = false;
  s.root_draw_score = {0, 0};
  s.kibitz_text.clear();
  root_tree.nodes_searched = 0;
  root_tree.stats = {};
  last_move_value = last_mate_score = predicted_count = usage_percent = 0;
  last_opponent_move = kNoMove;
  force_mode = draw_offer_pending = engine_offered_draw = false;
  resign_counter = draw_counter = 0;
  pgn_result = "*";
  ClearBookLearnList();
}

}  // namespace

void SaveGameDefaults() { game_defaults = PerGameSettings(); }

void NewGame() {
  // Has to precede ForgetLastGame, which wipes the result and the book learning list.
  LearnFromLeftGame();
  if (ics_mode) Write("*whisper Hello from Plovix v%s !\n", version);
  if (xboard_mode) Write("tellicsnoalias set 1 Plovix v%s (%d cpus)\n", version, ThreadCount());

  ForgetLastGame();
  BeginGame();
  InitializeHashTables();
  ChooseStarterBook(StarterBook::kNormal);
  ResetClocks();
  if (moves_made) OpenGameFiles();
  moves_made = false;
  if (game_defaults) PerGameSettings() = *game_defaults;
}

}  // namespace plovix
