// The search of the root, for one iteration and one window.
#pragma once

#include <cstdint>

#include "plovix/search_tree.h"
#include "search/move_picker.h"

namespace plovix {

// When set, the next search looks at this root move alone.
inline MoveWord search_move = kNoMove;

int SearchRoot(Side side, int alpha, int beta, int depth);

// These two serve the threads at a root split as well, and take root_lock. `tree` is the caller's
// own record, standing at the root.

// The next move to search; none when the time is up or the window must be widened first.
Pick NextRootMove(SearchTree& tree);

// Records the value of tree's move at ply 1, and shows it if it is the best so far.
void FinishRootMove(SearchTree& tree, const Node& node, int value, uint64_t nodes);

}  // namespace plovix
