// Looking a position up in the endgame tables.
#pragma once

#include "plovix/search_tree.h"

namespace plovix {

inline int egtb_pieces = 0;

bool EGTBProbe(const SearchTree& tree, int ply, Side side, int& score);

}  // namespace plovix
