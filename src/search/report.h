// What the search shows of its work. While several threads search, callers hold root_lock.
#pragma once

#include <cstdint>

#include "plovix/search_tree.h"
#include "search/kibitz.h"

namespace plovix {

// Prints a variation from the root, once the search has passed the noise level: a changed one
// (kNewBestMove) or that of a finished iteration (kIteration). A line that ended in the
// transposition table is first completed from there.
void DisplayPV(SearchTree& tree, KibitzType type, int value, PathRecord& pv);

// The line, overwritten by the next, that shows which root move is being searched.
void ShowRootMove(SearchTree& tree, MoveWord move, int index);
void ShowStatusWhenDue(uint64_t nodes, int elapsed);

// `widenings` counts how often the window has been widened on that side in this iteration.
void ShowFailLow(int widenings);
void ShowFailHigh(int widenings, int value);

void ShowRootNodeCounts();
void ShowStatistics(int elapsed);

// Sets noise_passed once the search has passed the noise level.
void NoteNoiseLevel(const SearchTree& tree);

}  // namespace plovix
