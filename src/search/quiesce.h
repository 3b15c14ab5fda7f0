// The search beyond the horizon: captures are played out, so that only quiet positions are scored.
#pragma once

#include "plovix/search_tree.h"

namespace plovix {

template <Side side>
int Quiesce(SearchTree& tree, int alpha, int beta, int ply);

}  // namespace plovix
