// Time control: how long to think on a move, when to stop, and the clocks.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace plovix {

enum class SearchType { kNormal, kPuzzle, kAnnotation };

// Added to every time target, in percent.
inline int usage_percent = 0;

// Whether an interface has said this turn how much the engine's clock holds.
inline bool engine_clock_given = false;

// Sets time_limit and absolute_time_limit from the clocks, as times since search_start_time.
void TimeSet(SearchType type);

// A fixed time per move is the interface's to keep: it counts from the line that gave the engine
// its turn, and the move must be out before it is up. Held by the game loop while the engine takes
// its turn, so that each search of the turn counts from when that line was read. Any other search
// counts from its own start.
class TurnClock {
 public:
  explicit TurnClock(ClockStamp line_read);
  ~TurnClock();
  TurnClock(const TurnClock&) = delete;
  TurnClock& operator=(const TurnClock&) = delete;
};

// The predicted move has come, and the ponder search goes on as the engine's own: a fixed time
// per move counts from the move.
void CountFixedTimeFrom(ClockStamp move_read);

// How often a second the main thread looks at the clock and the input while it searches.
int ChecksPerSecond();

// Between root moves nothing is lost by stopping.
enum class CheckPoint : bool { kInsideTree, kBetweenRootMoves };

// Whether the search should stop. The caller holds root_lock.
bool TimeCheck(uint64_t nodes, CheckPoint check_point);

// Since the search began.
int ElapsedTime();

enum class ClockOf { kEngine, kOpponent };

// Charges a move to a clock, adds the increment, and passes the time control when it is reached.
void TimeAdjust(int used, ClockOf owner);

// Puts both clocks where they stand at the start of a game.
void ResetClocks();

}  // namespace plovix
