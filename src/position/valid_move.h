// Testing a move that comes from another position: a killer, a hash move, an expected reply.
#pragma once

#include "plovix/search_tree.h"
#include "position/castling.h"

namespace plovix {

// Whether the generators would write this move here, given that they once wrote it somewhere, for
// either side. Like them it admits a move that leaves the mover in check.
inline bool ValidMove(const SearchTree& tree, int ply, Side side, MoveWord move) {
  const Position& pos = tree.pos;
  const Square from = From(move);
  const Square to = To(move);
  const Piece piece = Mover(move);
  if (pos.board[from] != PieceCode(side, piece) || piece == kNoPiece) return false;
  if (IsCastling(move)) return CanCastle(pos, tree.ply_state[ply], side, WingOfCastling(move));
  if (piece == kPawn) {
    if (SeenBy(side, to - from) < 0) return false;
    const bool en_passant = Captured(move) == kPawn && to == tree.ply_state[ply].enpassant;
    if (en_passant) return pos.board[to - Forward(side)] == PieceCode(Enemy(side), kPawn);
  }
  return pos.board[to] == PieceCode(Enemy(side), Captured(move)) && Captured(move) != kKing &&
         (between_mask[from][to] & Occupied(pos)) == 0;
}

}  // namespace plovix
