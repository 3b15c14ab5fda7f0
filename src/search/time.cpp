#include "search/time.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "console/format.h"
#include "console/print.h"
#include "console/words.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"
#include "search/report.h"

namespace plovix {
namespace {

constexpr int kSecond = 100;

// Wide enough for any product of two settings.
using Time = int64_t;

// A fixed time per move ends this much early, so that the last look at the clock, the making of
// the move and its writing are done before the time is up, on a busy machine too: half a tenth of
// a second, and a hundredth of the time.
constexpr Time kFixedTimeMargin = 5;
constexpr Time kFixedTimeShare = 100;

// The clock is looked at often enough under a fixed time that the margin covers eight looks.
constexpr int kLooksInMargin = 8;

// When the line that gave the engine its turn was read, while the turn lasts.
std::optional<ClockStamp> turn_start;

struct Allowance {
  Time target = 0;
  Time surplus = 0;  // what the clock holds beyond its schedule
};

bool InSuddenDeath() { return shared_data.tc_sudden_death == SuddenDeath::kYes; }

Time PerMove(Time time, int moves) { return Saturate(time / std::max(moves, 1)); }

Time Scale(Time time, double factor) { return RoundToInt(static_cast<double>(time) * factor); }

// Sudden death with an increment shares the clock among this many moves, and the operator's reserve
// is kept for as many, with or without an increment.
int SuddenDeathMoves() { return ponder_enabled ? 23 : 28; }

// What the operator needs for the moves that the clock is shared among.
Time OperatorReserve() {
  const int moves = InSuddenDeath() ? SuddenDeathMoves() : shared_data.tc_moves_remaining;
  return Time{shared_data.tc_operator_time} * moves;
}

Allowance SuddenDeathAllowance() {
  const Time clock = shared_data.tc_time_remaining;
  const Time increment = shared_data.tc_increment;
  if (increment == 0) return {PerMove(clock, ponder_enabled ? 29 : 35)};
  if (clock < 3 * kSecond) return {increment / 2};
  if (clock < 6 * kSecond) return {increment};
  return {increment + PerMove(clock - OperatorReserve(), SuddenDeathMoves())};
}

Allowance ControlAllowance() {
  const SharedData& s = shared_data;
  const Time reserve = OperatorReserve();
  const Time moves_left = s.tc_moves_remaining;
  const Time scheduled = RootMoveNumber() <= s.tc_moves
                             ? PerMove(s.tc_time - reserve, s.tc_moves)
                             : PerMove(s.tc_secondary_time - reserve, s.tc_secondary_moves);
  const Time affordable =
      PerMove(s.tc_time_remaining + moves_left * s.tc_increment - reserve, s.tc_moves_remaining);
  const Time surplus =
      std::max(0, Saturate(s.tc_time_remaining - reserve - moves_left * scheduled));
  return {std::min(affordable, surplus < s.tc_safety_margin ? scheduled : 2 * scheduled), surplus};
}

// Extra time for the first moves out of book.
Time TimebookExtra(Time target) {
  const int span = shared_data.timebook_span;
  if (shared_data.moves_out_of_book >= span) return 0;
  return target * shared_data.timebook_factor * (span - shared_data.moves_out_of_book + 1) / span /
         100;
}

// A person who is far ahead on the clock will try to win on it.
Time HurryWhenBehind(Time target) {
  constexpr struct {
    double ratio;
    int divisor;
  } kLags[] = {{32, 96}, {16, 48}, {8, 24}, {4, 12}, {2, 6}, {1.5, 3}};
  const int own = shared_data.tc_time_remaining;
  const int theirs = shared_data.tc_opponent_time_remaining;
  for (const auto& lag : kLags) {
    if (theirs <= own * lag.ratio) continue;
    target /= lag.divisor;
    Print(kGeneral, "plovix is behind %4.1f on time, reducing by 1/%d.\n", lag.ratio, lag.divisor);
    break;
  }
  if (shared_data.tc_increment != 0 || own >= theirs || own >= 30 * kSecond) return target;
  if (own >= 20 * kSecond) return target / 2;
  return own >= 10 * kSecond ? target / 4 : 1;
}

void PrintLimits(Time surplus, Time extra) {
  std::string line = "              ";
  if (!InSuddenDeath()) line += "time surplus " + DisplayTime(Saturate(surplus)) + "  ";
  line += "time limit " + DisplayTimeKibitz(shared_data.time_limit);
  line += " (+" + DisplayTimeKibitz(Saturate(extra)) + ")";
  line += " (" + DisplayTimeKibitz(shared_data.absolute_time_limit) + ")";
  if (usage_percent != 0) line += Format("/(%d)", usage_percent);
  Print(kGeneral, "%s%s\n", line.c_str(), shared_data.easy_move ? " [easy move]" : "");
}

// The target has passed. A score that drops buys more time, the more the further it drops.
bool StopInOvertime(Time used, bool on_first_move, bool between_moves) {
  const Time target = shared_data.time_limit;
  const int best = shared_data.root_best;
  const int drop = shared_data.root_value - best;
  const bool failed_low = shared_data.root_moves[0].Has(kRootFailLow);
  if (on_first_move && best == shared_data.root_alpha && !failed_low) return true;

  const bool dropping = (drop > 24 || failed_low) && (best <= 350 || drop > 50);
  if (!dropping) return between_moves || used > 2 * target;
  const bool clock_allows = used + 5 * kSecond < shared_data.tc_time_remaining;
  if (2 * used < 5 * target && clock_allows) return false;
  if ((drop <= 67 && !failed_low) || best > 550) return between_moves;
  return used >= 7 * target || !clock_allows;
}

// What "st" allows, or the interface's clock where that is shorter.
Time FixedTime() {
  const Time fixed = shared_data.search_time_limit;
  if (!engine_clock_given) return fixed;
  return std::clamp<Time>(shared_data.tc_time_remaining, 0, fixed);
}

Time FixedTimeMargin() { return kFixedTimeMargin + FixedTime() / kFixedTimeShare; }

// The fixed time less its margin, counted from `start` and given as time since the search began.
Time FixedTimeLimit(ClockStamp start) {
  const Time since_start = CentisecondsBetween(shared_data.search_start_time, start);
  return std::max<Time>(1, FixedTime() - FixedTimeMargin() + since_start);
}

void AddToClock(int& clock, Time time) { clock = Saturate(clock + time); }

void PassTimeControl() {
  if (shared_data.tc_sudden_death == SuddenDeath::kAfterNextControl) {
    shared_data.tc_sudden_death = SuddenDeath::kYes;
  }
  shared_data.tc_moves_remaining = shared_data.tc_secondary_moves;
  AddToClock(shared_data.tc_time_remaining, shared_data.tc_secondary_time);
  AddToClock(shared_data.tc_opponent_time_remaining, shared_data.tc_secondary_time);
  Print(kAlways, "time control reached\n");
}

}  // namespace

TurnClock::TurnClock(ClockStamp line_read) { turn_start = line_read; }

TurnClock::~TurnClock() { turn_start.reset(); }

void CountFixedTimeFrom(ClockStamp move_read) {
  if (shared_data.search_time_limit == 0) return;
  shared_data.time_limit = shared_data.absolute_time_limit = Saturate(FixedTimeLimit(move_read));
}

int ChecksPerSecond() {
  if (shared_data.search_time_limit != 0) {
    return std::max(1, Saturate(kLooksInMargin * kSecond / FixedTimeMargin()));
  }
  const int limit = shared_data.time_limit;
  return limit <= 50 ? 100 : limit <= 100 ? 20 : limit <= 300 ? 10 : 1;
}

void TimeSet(SearchType type) {
  SharedData& s = shared_data;
  auto [target, surplus] = InSuddenDeath() ? SuddenDeathAllowance() : ControlAllowance();
  if (s.tc_increment > 2 * kSecond && s.moves_out_of_book < 2) target = Scale(target, 1.2);
  if (target < 1) target = 5;
  const Time clock = s.tc_time_remaining;
  // An operator who needs more than the clock holds leaves no time at all, but never less.
  Time absolute = std::max<Time>(
      0, std::min({7 * target, surplus / 2 + (clock - OperatorReserve()) / 4 + target, clock / 2}));

  target = Scale(target, 1 + usage_percent / 100.0);
  if (!ponder_enabled) target = target * 3 / 4;
  const Time extra = TimebookExtra(target);
  target += extra;
  if (play_mode != PlayMode::kTournament && !s.opponent_is_computer) {
    target = HurryWhenBehind(target);
  }
  if (s.search_time_limit != 0) {
    // Only a move that is waited for needs the margin: the move to ponder on, and the table sizes
    // that "level" chooses, go by the time itself.
    const bool waited_for = Searching() && type != SearchType::kPuzzle;
    target = absolute =
        waited_for ? FixedTimeLimit(turn_start.value_or(s.search_start_time)) : s.search_time_limit;
  }
  if (type == SearchType::kPuzzle || s.book_search) {
    target /= 10;
    absolute = 3 * target;
  }
  if (!InSuddenDeath() && s.search_time_limit == 0) {
    target = std::min(target, PerMove(3 * Time{s.tc_time}, s.tc_moves));
  }

  s.time_limit = Saturate(target);
  s.absolute_time_limit = Saturate(absolute);
  if (type != SearchType::kPuzzle) PrintLimits(surplus, extra);
  if (s.time_limit <= 1) {
    s.time_limit = 1;
    usage_percent = 0;
  }
}

bool TimeCheck(uint64_t nodes, CheckPoint check_point) {
  const SharedData& s = shared_data;
  if (search_nodes_limit != 0 && std::cmp_greater_equal(nodes, search_nodes_limit)) return true;
  const bool only_move_will_do = !s.book_search && !annotate_mode && !s.pondering;
  if (s.n_root_moves == 1 && s.iteration_depth > 4 && only_move_will_do) return true;
  if (s.iteration_depth < 3) return false;

  const int used = ElapsedTime();
  ShowStatusWhenDue(nodes, used);
  if (s.pondering || analyze_mode) return false;
  if (used > s.absolute_time_limit) return true;
  const bool fixed_time = s.search_time_limit != 0;
  if (s.easy_move && !fixed_time && s.time_limit > kSecond && used >= s.time_limit / 3) return true;
  if (used < s.time_limit) return false;
  if (fixed_time) return true;

  const bool on_first_move = CountRootMoves(kRootSearched) == 1;
  return StopInOvertime(used, on_first_move,
                        on_first_move || check_point == CheckPoint::kBetweenRootMoves);
}

int ElapsedTime() { return CentisecondsSince(shared_data.search_start_time); }

void TimeAdjust(int used, ClockOf owner) {
  int& clock = owner == ClockOf::kEngine ? shared_data.tc_time_remaining
                                         : shared_data.tc_opponent_time_remaining;
  AddToClock(clock, -std::min(used, clock));
  if (owner == ClockOf::kEngine && --shared_data.tc_moves_remaining <= 0) PassTimeControl();
  AddToClock(clock, shared_data.tc_increment);
}

void ResetClocks() {
  shared_data.tc_time_remaining = shared_data.tc_opponent_time_remaining = shared_data.tc_time;
  shared_data.tc_moves_remaining = shared_data.tc_moves;
  shared_data.tc_sudden_death = shared_data.tc_sudden_death_at_start;
}

}  // namespace plovix
