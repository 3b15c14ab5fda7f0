// Iterative deepening: the search from its start to the move.
#pragma once

#include <cstdint>
#include <vector>

#include "plovix/search_tree.h"
#include "search/hooks.h"
#include "search/time.h"

namespace plovix {

// Searches the root record's position and returns its value for `side`. The variation is left in
// pv[0] of the root record, and is empty only when there is no legal move.
int Iterate(Side side, SearchType type = SearchType::kNormal,
            RootList root_list = RootList::kToBuild);

// By which a caller can tell whether another search has run since its own.
inline uint64_t searches_started = 0;

// When not 0, a banner is printed before every iteration.
inline int trace_level = 0;

// The answer to the test position being searched.
enum class SolutionType { kToFind, kToAvoid };
inline std::vector<MoveWord> solutions;
inline SolutionType solution_type = SolutionType::kToFind;

bool IsCorrectSolution(MoveWord move);

// A search ends once so many iterations in a row have found a correct move.
inline constexpr int kNoEarlyExit = 99;
inline int early_exit = kNoEarlyExit;

}  // namespace plovix
