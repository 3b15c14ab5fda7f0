// The list of root moves: built and ordered once for a search, and reordered after each iteration.
#pragma once

#include "plovix/shared_data.h"

namespace plovix {

// The root is a tablebase draw in which the side to move has more material, and will play on.
inline bool root_tb_draw = false;

// The root is a tablebase win, but the table that shows the way on is missing.
inline bool root_tb_no_stop = false;

// Fills root_moves with the legal moves, the most promising first, without those that the
// tablebases condemn; and notes whether one of them stands out as an easy move.
void RootMoveList(Side side);

// Readies ply 1 of the root record for a search by `side`. RootMoveList and Iterate do it
// themselves.
void PrepareRoot(Side side);

// Null when the move is not in the list.
RootMove* FindRootMove(MoveWord move);

// The others keep their order.
void MoveToFront(RootMove& root_move);

// A move that took many nodes to refute is nearly good: it goes up the list and is searched with
// more care.
void ReorderRootMoves();

}  // namespace plovix
