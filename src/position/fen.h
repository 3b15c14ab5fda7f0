// Positions from and to Forsyth-Edwards notation, and the test of whether one could arise in a
// game. Nothing here touches the game; setboard.h does that.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/words.h"
#include "plovix/search_tree.h"
#include "position/move_text.h"

namespace plovix {

inline constexpr std::string_view kStartFen =
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A position with all that it takes to play on from it.
struct Setup {
  Position pos;
  PlyState state;
  Side to_move;
};

// Placement, side to move and, if given, castling rights and en passant square. The move counters
// are not read. Nothing for bad words or an illegal position.
std::optional<Setup> ParseFen(const Words& words, Report report);

const Setup& StartPosition();

// Makes it the position at ply 0 of a record, with no history.
void LoadSetup(SearchTree& tree, const Setup& setup);

// Derives every other field of a position from its board.
void SetChessBitBoards(Position& pos, PlyState state);

bool InvalidPosition(const Position& pos, Side to_move, Report report);

// Single fields; the last two are empty where FEN has a dash.
std::string FenPlacement(const Board& board);
std::string FenCastling(PlyState state);
std::string FenEnPassant(PlyState state);

// All six fields.
std::string FenText(const Setup& setup, int move_number);

}  // namespace plovix
