#include "console/traded_work.h"

#include <optional>
#include <utility>

#include "console/input.h"
#include "console/print.h"
#include "platform/clock.h"

namespace plovix {
namespace {

struct Work {
  int holders = 0;
  std::string file;  // the outermost, which began it
  ClockStamp begun = 0;
  uint64_t printed_before = 0;
  int uncounted = 0;  // centiseconds
  std::optional<ClockStamp> search_begun = std::nullopt;
  bool over = false;
};

Work work;

int CountedCentiseconds() {
  const int searching = work.search_begun ? CentisecondsSince(*work.search_begun) : 0;
  return CentisecondsSince(work.begun) - work.uncounted - searching;
}

}  // namespace

TradedWork::TradedWork(const std::string& file) {
  if (work.holders++ != 0) return;
  work = {.holders = 1, .file = file, .begun = ReadClock(), .printed_before = PrintedBytes()};
}

TradedWork::~TradedWork() {
  if (held_ && --work.holders == 0) work = {};
}

TradedWork::TradedWork(TradedWork&& other) noexcept : held_(std::exchange(other.held_, false)) {}

TradedWork& TradedWork::operator=(TradedWork&& other) noexcept {
  if (this != &other) {
    if (held_ && --work.holders == 0) work = {};
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

bool TradedWorkIsOver() {
  if (work.holders == 0) return false;
  if (work.over) return true;
  const char* const file = work.file.c_str();
  if (CountedCentiseconds() > kMostTradedSeconds * 100) {
    Print(kAlways,
          "ERROR.  %s and what it started took more than %d seconds: the rest is dropped\n", file,
          kMostTradedSeconds);
  } else if (PrintedBytes() - work.printed_before > kMostTradedMegabytes << 20) {
    Print(kAlways,
          "ERROR.  %s and what it started printed more than %dM bytes: the rest is dropped\n", file,
          static_cast<int>(kMostTradedMegabytes));
  } else {
    return false;
  }
  work.over = true;
  return true;
}

UncountedSearch::UncountedSearch() {
  if (work.holders == 0 || work.search_begun || !InputIsWatched()) return;
  work.search_begun = ReadClock();
  pausing_ = true;
}

UncountedSearch::~UncountedSearch() {
  if (!pausing_ || !work.search_begun) return;
  work.uncounted += CentisecondsSince(*work.search_begun);
  work.search_begun.reset();
}

}  // namespace plovix
