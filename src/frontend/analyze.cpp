/*
 * Alternates between searching the current position and handling one line of input. The search is
 * skipped while a line already waits, so a burst of commands is worked off without a search after
 * each. A line is tried in turn as "exit", as "back", as a command and last as a move. The swindle
 * setting is off throughout and comes back on either way out.
 */
#include "frontend/analyze.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "console/diagram.h"
#include "console/input.h"
#include "console/print.h"
#include "frontend/announce.h"
#include "frontend/commands/game_commands.h"
#include "frontend/commands/option.h"
#include "frontend/interrupt.h"
#include "frontend/tools/fresh_search.h"
#include "game/game.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"
#include "search/iterate.h"
#include "search/settings.h"

namespace plovix {
namespace {

void SearchPosition() {
  last_pv.Clear();
  shared_data.pondering = true;
  Iterate(wtm);
  shared_data.pondering = false;
  if (book_move_played) shared_data.moves_out_of_book = 0;
  CatchUpAfterSearch();
}

// Nothing at the end of the input.
std::optional<InputLine> NextLine() {
  for (InputLine line;;) {
    if (!xboard_mode) WriteText("analyze." + TurnLabel());
    if (LineIsWaiting()) return TakeWaitingLine();
    const InputStatus status = Read(Wait::kYes, line);
    if (status == InputStatus::kEndOfInput) return std::nullopt;
    if (status != InputStatus::kLine) continue;
    Print(kGeneral, "%s\n", line.text.c_str());
    // A "timeleft" line is swallowed and the wait goes on, so it does not start the search again.
    if (!Mentions(ReadParse(line.text)[0], "timeleft")) return line;
  }
}

void TryMove(const std::string& line, const std::string& word) {
  const MoveWord move = InputMove(root_tree, word, 0, wtm, Report::kSilent);
  if (move == kNoMove) {
    Write("illegal move: %s\n", line.c_str());
    return;
  }
  // The text and the turn label are made before PlayMove, while the root still holds the position
  // that the move starts from.
  const std::string text = OutputMove(root_tree, move, 0, wtm);
  Print(kGeneral, "%s%s\n", TurnLabel().c_str(), text.c_str());
  Speak(text);
  PlayMove(move);
  last_mate_score = 0;
  LogChessBoard(root_tree.pos);
}

// False when the user has had enough.
bool HandleLine(const InputLine& line) {
  const Words words = ReadParse(line.text);
  if (words[0] == "exit") return false;
  if (!words.empty() && OptionMatch("back", words[0])) {
    // Without a number one ply is taken back, and a negative number counts as 0. After 10 plies,
    // "back 3" calls ResetGame(7).
    ResetGame(PliesPlayed() - std::max(words.size() > 1 ? ToInt(words[1]) : 1, 0));
  } else if (Option(line.text, line.origin) == CommandResult::kNotACommand) {
    TryMove(line.text, words[0]);
  }
  return true;
}

}  // namespace

void Analyze() {
  analyze_mode = true;
  const bool swindled = std::exchange(swindle_mode, false);
  ponder_move = kNoMove;
  if (!xboard_mode) shared_data.display_options |= kTimeUsed | kAnyVariation;
  Write("Analyze Mode: type \"exit\" to terminate.\n");
  for (;;) {
    if (!LineIsWaiting()) SearchPosition();
    const std::optional<InputLine> line = NextLine();
    if (!line || !HandleLine(*line)) break;
  }
  analyze_mode = false;
  swindle_mode = swindled;
  Write("analyze complete.\n");
}

}  // namespace plovix
