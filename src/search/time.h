// Time control: how long to think on a move, when to stop, and the clocks.
#pragma once

#include <cstdint>

namespace plovix {

enum class SearchType { kNormal, kPuzzle, kAnnotation };

// Added to every time target, in percent.
inline int usage_percent = 0;

// Sets time_limit and absolute_time_limit from the clocks.
void TimeSet(SearchType type);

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
