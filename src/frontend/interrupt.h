// Input during a search, and what has to wait until the search has ended.
#pragma once

#include <functional>
#include <string>

#include "console/input.h"

namespace plovix {

// Deals with every complete line that waits, without leaving the search. `ply` is that of the node
// from which the main thread calls.
void Interrupt(int ply);

// A line has stopped the search and is still to be run. Any further search stops at once, so a tool
// that runs a series of them gives up; the loop that started it then takes the line.
bool LineIsWaiting();
InputLine TakeWaitingLine();

// Runs the action at once or, during a search, in the next CatchUpAfterSearch.
void WhenNoSearchRuns(std::function<void()> action);

// Runs the postponed actions, in their order.
void CatchUpAfterSearch();

}  // namespace plovix
