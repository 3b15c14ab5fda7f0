// What the endgame tablebases say about a position, and the line of best play that they give.
#pragma once

#include "plovix/search_tree.h"

namespace plovix {

// Positions of up to this many men are probed; 0 without tables.
inline int egtb_pieces = 0;

// False if no table answers for the position, in which `side` is to move. Mates are counted from
// this position, whatever its ply. The tables know nothing of castling. Safe in any thread.
bool EGTBProbe(const SearchTree& tree, int ply, Side side, int& score);

// Prints the line from the position at ply 0, if the tables have it.
void EGTBPV(const SearchTree& tree, Side side);

}  // namespace plovix
