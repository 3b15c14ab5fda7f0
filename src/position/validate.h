// The check that the many forms in which a position is held still agree.
#pragma once

#include "plovix/search_tree.h"

namespace plovix {

// Reports every field that is wrong and then ends the program: a damaged position is never
// searched. `move` is the last one made and `caller` the place of the call, both for the report.
void ValidatePosition(const SearchTree& tree, int ply, MoveWord move, const char* caller);

}  // namespace plovix
