// The main loop: wait for the opponent, pondering meanwhile; run the commands that come; make the
// opponent's move; think; play.
#pragma once

#include "search/time.h"

namespace plovix {

[[noreturn]] void RunGameLoop();

// Shows the time that a move took, and takes it off a clock.
void ChargeTime(int used, ClockOf owner);

// An interface gives the opponent's clock before each of its moves ("otim"), as it stands after
// the move, increment and all. Such a clock is taken as it is, not charged once more. Every turn
// of the opponent begins without one.
inline bool opponent_clock_given = false;

}  // namespace plovix
