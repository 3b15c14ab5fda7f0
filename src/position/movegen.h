// The move generators. Each writes from `list` on and returns the end of what it wrote. The order
// of the moves settles the ties of move ordering, so it is part of the search's behaviour.
#pragma once

#include "plovix/search_tree.h"

namespace plovix {

// Captures, the king's included, and promotions to a queen. They may leave the mover in check.
template <Side side>
MoveWord* GenerateCaptures(const SearchTree& tree, int ply, MoveWord* list);

// All the other moves: castling, quiet moves and under-promotions. Likewise.
template <Side side>
MoveWord* GenerateNonCaptures(const SearchTree& tree, int ply, MoveWord* list);

// The replies to a check; where the move before was illegal, also the capture of the enemy king.
template <Side side>
MoveWord* GenerateCheckEvasions(const SearchTree& tree, int ply, MoveWord* list);

// The captures and then the non-captures; and only the legal ones among them.
MoveList GenerateMoves(const SearchTree& tree, int ply, Side side);
MoveList GenerateLegalMoves(SearchTree& tree, int ply, Side side);

// Whether a generated move keeps the mover's king safe, and whether it attacks the other.
bool IsLegal(SearchTree& tree, int ply, Side side, MoveWord move);
bool GivesCheck(SearchTree& tree, int ply, Side side, MoveWord move);

// Whether any word at all is a legal move here.
bool VerifyMove(SearchTree& tree, int ply, Side side, MoveWord move);

bool IsCheckmate(const SearchTree& tree, int ply, Side side);

}  // namespace plovix
