// The main loop: wait for the opponent, pondering meanwhile; run the commands that come; make the
// opponent's move; think; play.
#pragma once

#include "search/time.h"

namespace plovix {

[[noreturn]] void RunGameLoop();

// Shows the time that a move took, and takes it off a clock.
void ChargeTime(int used, ClockOf owner);

}  // namespace plovix
