// The principal-variation alpha-beta search of an interior node.
#pragma once

#include "plovix/search_tree.h"

namespace plovix {

enum class NullMove : bool { kForbidden, kAllowed };

// The value for `side`, which is to move. `depth` is at least one ply, and `ply` at least 2.
template <Side side>
int Search(SearchTree& tree, int alpha, int beta, int depth, int ply, NullMove null_move);

}  // namespace plovix
