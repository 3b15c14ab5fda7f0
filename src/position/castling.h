// The squares of castling, and when it is allowed.
#pragma once

#include "plovix/move.h"
#include "plovix/position.h"
#include "position/attacks.h"

namespace plovix {

struct CastleSquares {
  Square king_home;
  Square king_target;
  Square rook_home;
  Square rook_target;  // which is the square that the king crosses
};

inline constexpr BySide<std::array<CastleSquares, 2>> castle_squares = {{
    {{{E8, G8, H8, F8}, {E8, C8, A8, D8}}},
    {{{E1, G1, H1, F1}, {E1, C1, A1, D1}}},
}};

constexpr MoveWord CastlingMove(Side side, Wing wing) {
  const CastleSquares& squares = castle_squares[side][wing];
  return EncodeMove(squares.king_home, squares.king_target, kKing);
}

constexpr Wing WingOfCastling(MoveWord move) {
  return To(move) > From(move) ? kKingSide : kQueenSide;
}

inline bool CanCastle(const Position& pos, PlyState state, Side side, Wing wing) {
  const CastleSquares& squares = castle_squares[side][wing];
  return HasCastlingRight(state, side, wing) &&
         (between_mask[squares.king_home][squares.rook_home] & Occupied(pos)) == 0 &&
         !Attacked(pos, squares.king_home, Enemy(side)) &&
         !Attacked(pos, squares.rook_target, Enemy(side)) &&
         !Attacked(pos, squares.king_target, Enemy(side));
}

// Whether king and rook stand where a right to castle implies that they do.
constexpr bool AtCastlingHomes(const Board& board, Side side, Wing wing) {
  const CastleSquares& squares = castle_squares[side][wing];
  return board[squares.king_home] == PieceCode(side, kKing) &&
         board[squares.rook_home] == PieceCode(side, kRook);
}

}  // namespace plovix
