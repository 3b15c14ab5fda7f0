// Moves as text and text as moves: algebraic notation, short and long, and coordinates.
#pragma once

#include <string>
#include <string_view>

#include "plovix/search_tree.h"

namespace plovix {

inline constexpr std::string_view san_piece_letters = " PNBRQK";

// Moves are written in the long form, with their from-square.
inline bool long_output = false;

// Whether input that is refused is reported.
enum class Report : bool { kSilent, kErrors };

std::string SquareName(Square square);

// The piece that a letter of either case names, or kNoPiece.
Piece PieceOfLetter(char letter);

// A legal move with its check or mate mark: in the form that long_output selects, and always short.
std::string OutputMove(SearchTree& tree, MoveWord move, int ply, Side side);
std::string OutputSan(SearchTree& tree, MoveWord move, int ply, Side side);

// The one legal move that the text names, or kNoMove.
MoveWord InputMove(SearchTree& tree, std::string_view text, int ply, Side side, Report report);

// The same among the given moves, silently, for when the board is in use by a search.
MoveWord InputListedMove(const MoveList& legal_moves, std::string_view text, Side side);

// Whether the text is in a form that names a move of some position, legal here or not: "Nf3",
// "e2e4", "O-O", and also forms that name no square, such as "ed", "Nd" or "Q" (a pawn that
// promotes to a queen). "TN", "Z0" and "RR" (a rook that promotes) are in none.
bool IsMoveForm(std::string_view text);

}  // namespace plovix
