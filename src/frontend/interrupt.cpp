#include "frontend/interrupt.h"

#include <cinttypes>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "console/format.h"
#include "console/input.h"
#include "console/print.h"
#include "console/traded_work.h"
#include "frontend/commands/game_commands.h"
#include "frontend/commands/option.h"
#include "frontend/commands/protocol_commands.h"
#include "frontend/tools/fresh_search.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"
#include "search/ponder.h"
#include "search/split.h"
#include "search/time.h"

namespace plovix {
namespace {

enum class Next { kReadOn, kSearchOn, kShowStatus };

std::optional<InputLine> waiting_line;
std::vector<std::function<void()>> postponed;

Next StopSearch() {
  shared_data.abort_search = true;
  return Next::kSearchOn;
}

Next StopFor(const InputLine& line) {
  waiting_line = line;
  return StopSearch();
}

void ShowStatus(int ply) {
  const uint64_t nodes = RootNodeCount();
  const std::string tree_state = DisplayTreeState(ply);
  const std::lock_guard guard(shared_data.root_lock);
  const int moves = shared_data.n_root_moves;
  if (xboard_mode) {
    Write("stat01: %d %" PRIu64 " %d %d %d\n", ElapsedTime(), nodes, shared_data.iteration_depth,
          moves - CountRootMoves(kRootReducible), moves);
  } else {
    Write("time:%s nodes:%" PRIu64 "\n%s", DisplayTime(ElapsedTime()).c_str(), nodes,
          tree_state.c_str());
  }
}

Next HandleOpponentMove(const InputLine& line, const std::string& word) {
  const MoveWord move = InputOpponentMove(word);
  if (move == kNoMove) {
    if (word == "SP") return StopSearch();
    Print(kAlways, "Illegal move: %s\n", word.c_str());
  } else if (move == ponder_move) {
    AcceptPredictedMove();
    Print(kGeneral, "predicted move made.\n");
  } else {
    return StopFor(line);
  }
  return Next::kReadOn;
}

Next HandleCommand(const InputLine& line, const std::string& word) {
  const CommandResult result = Option(line.text, line.origin);
  if (result == CommandResult::kDone) return Next::kReadOn;
  // The interface has not seen the search that files from outside began, and what that search
  // keeps from running is for the engine that it knows: the line runs once the search has stopped.
  const bool not_run = result == CommandResult::kRefused || result == CommandResult::kNotACommand;
  if (not_run && line.from_standard_input && UnderAnInterface() && TradedSearchRuns()) {
    return StopFor(line);
  }
  if (result == CommandResult::kRefused && shared_data.thinking) {
    Print(kGeneral, "command not legal now.\n");
    return Next::kReadOn;
  }
  if (result != CommandResult::kNotACommand) return StopFor(line);
  if (shared_data.root_is_predicted) return HandleOpponentMove(line, word);
  if (shared_data.pondering) return StopFor(line);
  Print(kAlways, "unrecognized/illegal command: %s\n", word.c_str());
  return Next::kReadOn;
}

Next HandleLine(const InputLine& line) {
  SettleFeaturesBefore(line);
  const Words words = ReadParse(line.text);
  if (words.empty()) {
    Print(kGeneral, "ok.\n");
    return Next::kSearchOn;
  }
  if (words[0] == ".") return Next::kShowStatus;
  const Side side = shared_data.game_wtm;
  Print(kGeneral, "%s(%d): %s\n", SideName(side), RootMoveNumber() - (side == kBlack ? 1 : 0),
        line.text.c_str());
  if (words[0] == "mn") {
    // Only the plain form renumbers during a search; anything else would be a guess.
    if (words.size() == 2) RenumberMoves(CommandLine(line.text, line.origin));
    return Next::kReadOn;
  }
  if (words[0] != "?") return HandleCommand(line, words[0]);
  if (shared_data.thinking) shared_data.time_abort = shared_data.abort_search = true;
  return Next::kReadOn;
}

// Commands change what the other threads report by, so they run under root_lock.
Next TakeLine() {
  const std::lock_guard guard(shared_data.root_lock);
  InputLine line;
  switch (Read(Wait::kNo, line)) {
    case InputStatus::kLine:
      return HandleLine(line);
    case InputStatus::kEndOfFile:
      return Next::kReadOn;
    case InputStatus::kEndOfInput:
      // Nobody is left to end a ponder search; the engine's own ends by itself.
      return shared_data.pondering ? StopSearch() : Next::kSearchOn;
    case InputStatus::kNotYet:
      break;
  }
  return Next::kSearchOn;
}

}  // namespace

void Interrupt(int ply) {
  // A search that files from outside started, and that no typed line could stop, ends with them.
  if (LineIsWaiting() || (shared_data.puzzling && CheckInput()) || TradedWorkIsOver()) {
    StopSearch();
  }
  // Lines that come after a stop belong to what follows the search.
  while (!shared_data.abort_search && CheckInput()) {
    const Next next = TakeLine();
    if (next == Next::kShowStatus) ShowStatus(ply);
    if (next == Next::kSearchOn) return;
  }
}

bool LineIsWaiting() { return waiting_line.has_value(); }

InputLine TakeWaitingLine() {
  return std::exchange(waiting_line, std::nullopt).value_or(InputLine{});
}

void WhenNoSearchRuns(std::function<void()> action) {
  if (Searching()) {
    postponed.push_back(std::move(action));
  } else {
    action();
  }
}

void CatchUpAfterSearch() {
  for (const std::function<void()>& action : std::exchange(postponed, {})) action();
}

}  // namespace plovix
