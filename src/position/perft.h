// Counting move sequences, which checks the generators and make and unmake against known figures.
#pragma once

#include <cstdint>

#include "plovix/search_tree.h"

namespace plovix {

// The legal sequences of `depth` plies (1 to kMaxPly) from the position at ply 0.
uint64_t OptionPerft(SearchTree& tree, int depth, Side side);

}  // namespace plovix
