// The bound on all that files from outside start. Each of them is small, but a chain of them, or a
// file of many costly lines, could otherwise hold the start, and an interface that waits for us,
// for as long as it likes, or fill the disk through the log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plovix {

// What the work may cost in all: seconds outside the searches that a typed line can stop, and bytes
// added to the screen and the log.
inline constexpr int kMostTradedSeconds = 10;
inline constexpr uint64_t kMostTradedMegabytes = 16;

// When a holder of the work is at work: a suite or a personality all the while that it is held, as
// it is read through inside the line that opened it; a command file only while its lines are read
// and run, as it may wait on the stack while the user's own suite goes on.
enum class Runs : bool { kWhileHeld, kWhileItsLinesRun };

// Held by each traded file while it is open, and by every personality while it runs, so that the
// work begins with the outermost and takes in all that it opens. Only the time and the output of
// its stretches at work are counted.
class TradedWork {
 public:
  // Joins the work under way, or begins it in the name of this file.
  explicit TradedWork(const std::string& file, Runs runs = Runs::kWhileHeld);
  ~TradedWork();
  TradedWork(TradedWork&& other) noexcept;
  TradedWork& operator=(TradedWork&& other) noexcept;
  TradedWork(const TradedWork&) = delete;
  TradedWork& operator=(const TradedWork&) = delete;

 private:
  void Release();

  bool held_ = true;
  bool runs_while_held_;
};

// From now until the next line is taken, whether what runs is a line of a command file that holds
// the work.
void RunLineOfTradedFile(bool traded);

// Whether the work under way, at work now, has reached a bound, and what is left of it must be
// dropped. Says so once, naming the file that began it. False while no such work is at work.
bool TradedWorkIsOver();

// Around every search. One that a typed line can stop is the user's to wait for, and its time is
// not counted; one that nothing can stop is, and is stopped once the work is over. One that a line
// of the work began is part of the work until it ends, though the file of that line has closed.
// An interface knows nothing of such a search, and what it sends that the search would refuse
// stops it.
class TradedSearch {
 public:
  TradedSearch();
  ~TradedSearch();
  TradedSearch(const TradedSearch&) = delete;
  TradedSearch& operator=(const TradedSearch&) = delete;

  // Whether what files from outside start began it.
  bool traded() const { return hold_.has_value(); }

 private:
  std::optional<TradedWork> hold_;
  bool pausing_ = false;
};

// Whether a search that files from outside began runs now.
bool TradedSearchRuns();

}  // namespace plovix
