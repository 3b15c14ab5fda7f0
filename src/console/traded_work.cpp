#include "console/traded_work.h"

#include <optional>
#include <utility>

#include "console/input.h"
#include "console/print.h"
#include "platform/clock.h"
#include "plovix/settings.h"

namespace plovix {
namespace {

// A time during which some of the work is at work.
struct Stretch {
  ClockStamp begun = 0;
  uint64_t printed_before = 0;
};

struct Work {
  int holders = 0;
  int running_holders = 0;  // at work while they are held
  std::string file;         // the outermost, which began it
  int counted = 0;          // centiseconds of the stretches that have ended
  uint64_t printed = 0;     // bytes of those
  std::optional<Stretch> stretch = std::nullopt;
  int uncounted = 0;  // centiseconds of searches within the stretches
  std::optional<ClockStamp> search_begun = std::nullopt;
  bool over = false;
};

Work work;
bool line_of_traded_file_runs = false;
int traded_searches = 0;  // searches that a line of the work began, and that run now

bool AtWork() {
  return work.holders != 0 && (work.running_holders != 0 || line_of_traded_file_runs);
}

void EndSearchPause() {
  if (!work.search_begun) return;
  work.uncounted += CentisecondsSince(*work.search_begun);
  work.search_begun.reset();
}

// Begins or ends a stretch, as what runs has changed.
void Settle() {
  const bool at_work = AtWork();
  if (at_work && !work.stretch) work.stretch = Stretch{ReadClock(), PrintedBytes()};
  if (!at_work && work.stretch) {
    EndSearchPause();
    work.counted += CentisecondsSince(work.stretch->begun);
    work.printed += PrintedBytes() - work.stretch->printed_before;
    work.stretch.reset();
  }
}

int CountedCentiseconds() {
  const int stretch = work.stretch ? CentisecondsSince(work.stretch->begun) : 0;
  const int searching = work.search_begun ? CentisecondsSince(*work.search_begun) : 0;
  return work.counted + stretch - work.uncounted - searching;
}

uint64_t CountedBytes() {
  return work.printed + (work.stretch ? PrintedBytes() - work.stretch->printed_before : 0);
}

}  // namespace

TradedWork::TradedWork(const std::string& file, Runs runs)
    : runs_while_held_(runs == Runs::kWhileHeld) {
  if (work.holders++ == 0) work = {.holders = 1, .file = file};
  if (runs_while_held_) ++work.running_holders;
  Settle();
}

TradedWork::~TradedWork() { Release(); }

TradedWork::TradedWork(TradedWork&& other) noexcept
    : held_(std::exchange(other.held_, false)), runs_while_held_(other.runs_while_held_) {}

TradedWork& TradedWork::operator=(TradedWork&& other) noexcept {
  if (this != &other) {
    Release();
    held_ = std::exchange(other.held_, false);
    runs_while_held_ = other.runs_while_held_;
  }
  return *this;
}

void TradedWork::Release() {
  if (!std::exchange(held_, false)) return;
  if (runs_while_held_) --work.running_holders;
  if (--work.holders == 0) {
    work = {};
  } else {
    Settle();
  }
}

void RunLineOfTradedFile(bool traded) {
  line_of_traded_file_runs = traded;
  Settle();
}

bool TradedWorkIsOver() {
  if (!AtWork()) return false;
  if (work.over) return true;
  const char* const file = work.file.c_str();
  if (CountedCentiseconds() > kMostTradedSeconds * 100) {
    Print(kAlways,
          "ERROR.  %s and what it started took more than %d seconds: the rest is dropped\n", file,
          kMostTradedSeconds);
  } else if (CountedBytes() > kMostTradedMegabytes << 20) {
    Print(kAlways,
          "ERROR.  %s and what it started printed more than %dM bytes: the rest is dropped\n", file,
          static_cast<int>(kMostTradedMegabytes));
  } else {
    return false;
  }
  work.over = true;
  return true;
}

TradedSearch::TradedSearch() {
  if (!AtWork()) return;
  hold_.emplace(work.file);
  ++traded_searches;
  // Under an interface nobody types: it waits for the start, or for its pong, and knows of no
  // search that it would have to stop. Nor does a relay of a chess server.
  if (work.search_begun || !InputIsWatched() || xboard_mode || ics_mode) return;
  work.search_begun = ReadClock();
  pausing_ = true;
}

TradedSearch::~TradedSearch() {
  if (pausing_) EndSearchPause();
  if (traded()) --traded_searches;
}

bool TradedSearchRuns() { return traded_searches > 0; }

}  // namespace plovix
