/*
 * Sets the time control and both clocks, from a console or from an interface, and shows how time
 * would be spent. Clock values are held in shared_data in hundredths of a second. SetLevel and the
 * console form of SetTime build a TimeControl, and StartTimeControl checks it, stores it, resets
 * the clocks and reports it. After "adaptive" has given a speed, each accepted "level" also
 * resizes the hash tables through AdaptTableSizes.
 */
#include "frontend/commands/time_commands.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>

#include "console/format.h"
#include "console/input.h"
#include "console/print.h"
#include "frontend/announce.h"
#include "frontend/commands/console_commands.h"
#include "frontend/commands/option.h"
#include "frontend/game_loop.h"
#include "frontend/interrupt.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"
#include "search/hash.h"
#include "search/time.h"

namespace plovix {
namespace {

using enum CommandResult;

// The unit of all clock values here is a hundredth of a second, so a minute is 6000.
constexpr int kSecond = 100;
constexpr int kMinute = 60 * kSecond;
// Sudden death has no move count, so this number stands in for one and passes the check for at
// least one move.
constexpr int kSuddenDeathMoves = 1000;

// The defaults are 60 moves in 30 minutes, then 60 more in 30. SetConsoleTimeControl overwrites
// just the parts that were typed. SetLevel fills it by position, so the order of the fields
// matters.
struct TimeControl {
  int moves = 60;
  int time = 30 * kMinute;
  int secondary_moves = 60;
  int secondary_time = 30 * kMinute;
  int increment = 0;
  SuddenDeath sudden_death = SuddenDeath::kNo;
};

// Bounds in bytes, which SetAdaptiveSizes keeps from being negative. Nothing makes min the smaller
// one, so users must cope with a reversed range.
struct SizeRange {
  int64_t min = 0;
  int64_t max = 0;
};

// With a speed given, "level" sizes the tables for the time that a move will take.
int adaptive_nps = 0;
SizeRange adaptive_hash;
SizeRange adaptive_hashp;

// The product is formed in 64 bits before it is brought back to int: 1000000 minutes would be
// 6000000000 hundredths, too many for a 32-bit int.
int Times(int number, int unit) { return Saturate(int64_t{number} * unit); }

// Fractions of a second survive: "2.5" gives 250.
int ToCentiseconds(const std::string& seconds) { return RoundToInt(ToDouble(seconds) * kSecond); }

// "5", or "0:30".
int MinutesAndSeconds(const std::string& word) {
  const size_t colon = word.find(':');
  const int seconds = colon != std::string::npos ? ToInt(word.substr(colon + 1)) : 0;
  // "1:30" gives 1 * 6000 + 30 * 100 = 9000, and "5" gives 30000.
  return Saturate(int64_t{ToInt(word)} * kMinute + int64_t{seconds} * kSecond);
}

// Both move counts are checked before anything is stored, so a refused control leaves the old one
// whole. The clocks are reset once the new fields are in place.
bool StartTimeControl(const TimeControl& control) {
  if (control.moves < 1 || control.secondary_moves < 1) {
    Print(kAlways, "ERROR.  a time control needs at least one move\n");
    return false;
  }
  SharedData& s = shared_data;
  s.tc_moves = control.moves;
  s.tc_time = control.time;
  s.tc_secondary_moves = control.secondary_moves;
  s.tc_secondary_time = control.secondary_time;
  s.tc_increment = control.increment;
  s.tc_sudden_death_at_start = control.sudden_death;
  ResetClocks();
  ReportTimeControl(Precision::kMinutes);
  return true;
}

// Sizes the main table from the nodes expected in one move, then the pawn table in proportion. It
// uses TimeSet to work out that move's time, so the new time control must be in place first.
void AdaptTableSizes(Origin origin) {
  TimeSet(SearchType::kNormal);
  // Whole seconds from here on; a move of less than a second counts as 0 and leads to the minimum
  // size.
  shared_data.time_limit /= kSecond;
  // Ten seconds at 1000000 nodes per second give 10000000 / 16 * 32 = 20000000 bytes.
  const int64_t wanted = int64_t{shared_data.time_limit} * adaptive_nps / 16 * 32;
  // The size goes through the ordinary "hash" command under the origin of the "level" that caused
  // it. The nested min and max stay defined for a reversed range, where std::clamp would not; the
  // maximum then wins.
  Option(Format("hash=%" PRId64, std::min(std::max(wanted, adaptive_hash.min), adaptive_hash.max)),
         origin);

  // The pawn table lies as far along its range as the other has come along its own.
  const auto span = [](const SizeRange& range) {
    return static_cast<float>(range.max - range.min);
  };
  // Measured from the table as it now is, since the command rounds the size down. That can land
  // below the minimum, and the clamp below then makes the share 0.
  const auto reached =
      static_cast<float>(static_cast<int64_t>(HashTableBytes()) - adaptive_hash.min);
  // An empty or reversed range has no share to divide by and counts as 0. For a range of 16 to 80
  // MB and a table of 64 MB the share is 48 / 64 = 0.75, which puts a pawn range of 4 to 20 MB at
  // 16 MB.
  const float share =
      span(adaptive_hash) > 0 ? std::clamp(reached / span(adaptive_hash), 0.0F, 1.0F) : 0;
  const int64_t size =
      std::llrint(static_cast<float>(adaptive_hashp.min) + share * span(adaptive_hashp));
  // The minimum holds even if the rounding of float falls just short of it.
  Option(Format("hashp=%" PRId64, std::max(size, adaptive_hashp.min)), origin);
}

// "time moves minutes [moves minutes [increment]]", with "sd" for the moves of sudden death.
void SetConsoleTimeControl(const CommandLine& line) {
  const auto moves = [&](int index) {
    return line[index] == "sd" ? kSuddenDeathMoves : ToInt(line[index]);
  };
  TimeControl control;
  if (line[1] == "sd") control.sudden_death = SuddenDeath::kYes;
  // "sd" may stand alone and then keeps the default 30 minutes. "time sd 5" gives 1000 moves in
  // 30000 hundredths.
  if (line[1] == "sd" || line.size() > 2) control.moves = moves(1);
  if (line.size() > 2) control.time = MinutesAndSeconds(line[2]);
  if (line.size() > 4) {
    // Here "sd" governs the second period, so sudden death starts only after the first control is
    // met.
    if (line[3] == "sd") control.sudden_death = SuddenDeath::kAfterNextControl;
    control.secondary_moves = moves(3);
    control.secondary_time = MinutesAndSeconds(line[4]);
    control.increment = ToCentiseconds(line[5]);
  }
  // A sixth of the first period is held back as a margin, 5 minutes out of 30, but only if the
  // control was accepted.
  if (StartTimeControl(control)) shared_data.tc_safety_margin = control.time / 6;
}

std::string TimeRemainingLine(ClockOf owner) {
  const bool own = owner == ClockOf::kEngine;
  const int clock = own ? shared_data.tc_time_remaining : shared_data.tc_opponent_time_remaining;
  return Format("time remaining: %s (%s).\n", DisplayTime(clock).c_str(),
                own ? "plovix" : "opponent");
}

std::string BothTimeRemainingLines() {
  return TimeRemainingLine(ClockOf::kEngine) + TimeRemainingLine(ClockOf::kOpponent);
}

// The log line is left out when the limit for a move is under one second.
void LogUnlessHurried(ClockOf owner) {
  if (shared_data.time_limit >= kSecond) Log("%s", TimeRemainingLine(owner).c_str());
}

void ReportMovesToGo() {
  if (shared_data.tc_sudden_death == SuddenDeath::kYes) {
    Print(kGeneral, "Sudden-death time control in effect\n");
  } else {
    Print(kGeneral, "%d moves to next time control (Plovix)\n", shared_data.tc_moves_remaining);
  }
}

// A value out of range becomes 0, not the nearest bound: a span of 31 is reported and stored as 0.
int WithinOrZero(const std::string& word, int largest, const char* name) {
  const int value = ToInt(word);
  if (value >= 0 && value <= largest) return value;
  Print(kAlways, "ERROR, %s must be >= 0 and <= %d\n", name, largest);
  return 0;
}

}  // namespace

void ReportTimeControl(Precision precision) {
  const SharedData& s = shared_data;
  // Odd seconds are shown only if asked for and without sudden death. A time of 9000 then reads "1
  // minutes 30 seconds".
  const bool with_seconds =
      precision == Precision::kSeconds && s.tc_sudden_death == SuddenDeath::kNo;
  const auto report = [&](const std::string& moves, int time, const char* which) {
    const std::string seconds = with_seconds ? Format(" %d seconds", time / kSecond % 60) : "";
    Print(kGeneral, "%s/%d minutes%s %s time control\n", moves.c_str(), time / kMinute,
          seconds.c_str(), which);
  };
  // Sudden death from the start has a single period. If it comes after the first control, the
  // second line says "game" in place of a move count.
  if (s.tc_sudden_death == SuddenDeath::kYes) {
    report(" game", s.tc_time, "primary");
  } else {
    report(Format("%d moves", s.tc_moves), s.tc_time, "primary");
    report(
        s.tc_sudden_death == SuddenDeath::kNo ? Format("%d moves", s.tc_secondary_moves) : "game",
        s.tc_secondary_time, "secondary");
  }
  // An increment of 250 is shown as 2.50 seconds, and one of 500 as plain 5.
  if (s.tc_increment % kSecond != 0) {
    Print(kGeneral, "increment %.2f seconds.\n", s.tc_increment / static_cast<double>(kSecond));
  } else if (s.tc_increment != 0) {
    Print(kGeneral, "increment %d seconds.\n", s.tc_increment / kSecond);
  }
}

CommandResult SetLevel(const CommandLine& line) {
  if (line.size() < 4) return Usage("level <nmoves> <stime> <inc>");
  // Zero moves means sudden death. "level 40 5 12" means 40 moves in 30000 hundredths, repeated,
  // with an increment of 1200.
  const bool sudden_death = ToInt(line[1]) == 0;
  const int moves = sudden_death ? kSuddenDeathMoves : ToInt(line[1]);
  const int time = MinutesAndSeconds(line[2]);
  const TimeControl control{moves,
                            time,
                            moves,
                            time,
                            ToCentiseconds(line[3]),
                            sudden_death ? SuddenDeath::kYes : SuddenDeath::kNo};
  if (!StartTimeControl(control)) return kDone;
  // An interface sends either a time control or a time per move, and the later one stands.
  if (xboard_mode) shared_data.search_time_limit = 0;
  // The tables are resized only when no search is using them. The origin is captured by value, so
  // the task does not depend on the command line still existing when it runs.
  if (adaptive_nps != 0) WhenNoSearchRuns([origin = line.origin()] { AdaptTableSizes(origin); });
  return kDone;
}

// Under an interface the word is the engine's clock in hundredths of a second and is accepted
// during a search. On the console it is a whole time control, which would reset the clocks, so it
// is refused then.
CommandResult SetTime(const CommandLine& line) {
  if (xboard_mode || ics_mode) {
    shared_data.tc_time_remaining = ToInt(line[1]);
    engine_clock_given = true;
    LogUnlessHurried(ClockOf::kEngine);
    return kDone;
  }
  if (Searching()) return kRefused;
  SetConsoleTimeControl(line);
  return kDone;
}

CommandResult SetOpponentTime(const CommandLine& line) {
  if (line.size() < 2) return Usage("otime <time(unit=.01 secs))>");
  shared_data.tc_opponent_time_remaining = ToInt(line[1]);
  if (xboard_mode || ics_mode) opponent_clock_given = true;
  LogUnlessHurried(ClockOf::kOpponent);
  // One hundredth or less counts as run out. The claim names the engine's side as winner and is
  // made only under xboard with forfeits switched on.
  if (time_forfeit_mode && xboard_mode && shared_data.tc_opponent_time_remaining <= 1) {
    const Side winner = shared_data.engine_side;
    Print(kAlways, "%s {%s ran out of time}\n", ResultOfWin(winner), SideName(Enemy(winner)));
  }
  return kDone;
}

CommandResult SetSearchTime(const CommandLine& line) {
  if (line.size() < 2) return Usage("st <time>");
  shared_data.search_time_limit = ToCentiseconds(line[1]);
  Print(kGeneral, "search time set to %.2f.\n", shared_data.search_time_limit / 100.0);
  return kDone;
}

CommandResult SetClocks(const CommandLine& line) {
  SharedData& s = shared_data;
  // ParseTime's result counts as minutes here and in SetClocksAndMoves, but as seconds in
  // SetOperatorTime.
  if (line.size() > 1) s.tc_time_remaining = Times(ParseTime(line[1]), kMinute);
  // Checked even when no time was typed: a reserve as large as the clock would leave nothing to
  // think with.
  if (s.tc_time_remaining <= s.tc_operator_time) {
    Print(kAlways,
          "ERROR:  remaining time less than operator time\n"
          "ERROR:  resetting operator time to 0:00.\n"
          "ERROR:  use \"operator n\" command to correct.\n");
    s.tc_operator_time = 0;
  }
  if (line.size() > 2) s.tc_opponent_time_remaining = Times(ParseTime(line[2]), kMinute);
  Print(kGeneral, "time remaining %s (Plovix)  %s (opponent).\n",
        DisplayHHMM(s.tc_time_remaining).c_str(),
        DisplayHHMM(s.tc_opponent_time_remaining).c_str());
  ReportMovesToGo();
  return kDone;
}

CommandResult SetClocksAndMoves(const CommandLine& line) {
  if (line.size() < 4) return Usage("settc <moves> <ctime> <otime>");
  shared_data.tc_moves_remaining = ToInt(line[1]);
  shared_data.tc_time_remaining = Times(ParseTime(line[2]), kMinute);
  shared_data.tc_opponent_time_remaining = Times(ParseTime(line[3]), kMinute);
  Print(kGeneral, "%s", BothTimeRemainingLines().c_str());
  ReportMovesToGo();
  return kDone;
}

CommandResult SetTimeLeft(const CommandLine& line) {
  if (line.size() < 3) return Usage("timeleft <wtime> <btime>");
  // White's seconds come first, whichever side the engine has. "timeleft 300 200" with the engine
  // as Black gives it 20000 hundredths and its opponent 30000.
  const auto clock_of = [&](Side side) {
    return Times(ToInt(line[side == kWhite ? 1 : 2]), kSecond);
  };
  shared_data.tc_time_remaining = clock_of(shared_data.engine_side);
  shared_data.tc_opponent_time_remaining = clock_of(Enemy(shared_data.engine_side));
  Log("%s", BothTimeRemainingLines().c_str());
  return kDone;
}

CommandResult SetOperatorTime(const CommandLine& line) {
  if (line.size() < 2) return Usage("operator <seconds>");
  shared_data.tc_operator_time = Times(ParseTime(line[1]), kSecond);
  Print(kGeneral, "reserving %d seconds per move for operator overhead.\n",
        shared_data.tc_operator_time / kSecond);
  return kDone;
}

CommandResult SetSurplus(const CommandLine& line) {
  // The margin is typed in minutes and replaces the one that the console "time" command derives.
  if (line.size() > 1) shared_data.tc_safety_margin = Times(ToInt(line[1]), kMinute);
  Print(kGeneral, "time surplus set to %s.\n", DisplayTime(shared_data.tc_safety_margin).c_str());
  return kDone;
}

CommandResult SetTimebook(const CommandLine& line) {
  if (line.size() < 3) return Usage("timebook <percentage> <move span>");
  shared_data.timebook_factor = WithinOrZero(line[1], 500, "factor");
  shared_data.timebook_span = WithinOrZero(line[2], 30, "span");
  return kDone;
}

CommandResult SetUsage(const CommandLine& line) {
  if (line.size() < 2) return Usage("usage <percentage>");
  usage_percent = std::clamp(ToInt(line[1]), -50, 50);
  Print(kGeneral, "time usage up front set to %d percent increase/(-)decrease.\n", usage_percent);
  return kDone;
}

CommandResult SetAdaptiveSizes(const CommandLine& line) {
  if (line.size() != 6) return Usage("adaptive NPS min max");
  // Every later "level" sizes the tables within these, whoever sends it.
  const int64_t largest =
      std::max({ToSize(line[2]), ToSize(line[3]), ToSize(line[4]), ToSize(line[5])});
  if (!MaySize(line, largest)) return kDone;
  double speed = ToDouble(line[1]);
  // The suffix is looked for anywhere in the word and scales the number read before it: "2.5M"
  // becomes 2500000.
  if (line[1].find_first_of("Kk") != std::string::npos) speed *= 1e3;
  if (line[1].find_first_of("Mm") != std::string::npos) speed *= 1e6;
  // A negative speed becomes 0, which stops "level" from resizing the tables.
  adaptive_nps = std::max(RoundToInt(speed), 0);
  Print(kGeneral, "adaptive estimated NPS =  %s\n", PrintKM(adaptive_nps, Units::kDecimal).c_str());

  const auto read_size = [&](int index, const char* name) {
    const int64_t size = std::max<int64_t>(ToSize(line[index]), 0);
    Print(kGeneral, "adaptive %s =  %s\n", name, PrintKM(size, Units::kBinary).c_str());
    return size;
  };
  // Braced initialisers are evaluated from left to right, so the minimum is always reported before
  // the maximum.
  adaptive_hash = {read_size(2, "minimum hsize"), read_size(3, "maximum hsize")};
  adaptive_hashp = {read_size(4, "minimum psize"), read_size(5, "maximum psize")};
  return kDone;
}

// Plays through a game on the clocks alone, to show how the time would be spread.
CommandResult TestTimeAllocation(const CommandLine& line) {
  const int move_number = shared_data.move_number;
  std::string answer;
  // A negative answer ends the loop after its own pass, and a failed read ends it at once. The
  // move number advances for TimeSet and is put back afterwards.
  for (int used = 0; used >= 0; ++shared_data.move_number) {
    TimeSet(SearchType::kNormal);
    Write("time used? ");
    if (Read(Wait::kYes, answer) != InputStatus::kLine) break;
    // An answer of 0 means that the move took exactly the time allotted to it.
    used = ToInt(answer) != 0 ? ToInt(answer) : shared_data.time_limit;
    TimeAdjust(used, ClockOf::kOpponent);
    TimeAdjust(used, ClockOf::kEngine);
    Option("clock", line.origin());
  }
  shared_data.move_number = move_number;
  return kDone;
}

}  // namespace plovix
