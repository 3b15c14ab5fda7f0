// A move packed into one word, and a list with room for all the moves of any position.
#pragma once

#include <array>
#include <cstdint>

#include "plovix/chess.h"

namespace plovix {

// From the low end: from-square (6 bits), to-square (6), moving piece (3), captured piece (3) and
// promotion (3). Castling is the king's move of two files; en passant captures a pawn on an empty
// square.
using MoveWord = uint32_t;

inline constexpr MoveWord kNoMove = 0;
inline constexpr MoveWord kMoveBits = (1 << 21) - 1;

constexpr MoveWord EncodeMove(Square from, Square to, Piece piece, Piece captured = kNoPiece,
                              Piece promotion = kNoPiece) {
  return static_cast<MoveWord>(from + (to << 6) + (piece << 12) + (captured << 15) +
                               (promotion << 18));
}

constexpr Square From(MoveWord move) { return static_cast<Square>(move & 63); }
constexpr Square To(MoveWord move) { return static_cast<Square>(move >> 6 & 63); }
constexpr Piece Mover(MoveWord move) { return static_cast<Piece>(move >> 12 & 7); }
constexpr Piece Captured(MoveWord move) { return static_cast<Piece>(move >> 15 & 7); }
constexpr Piece Promotion(MoveWord move) { return static_cast<Piece>(move >> 18); }

// Neither a capture nor a promotion.
constexpr bool IsQuiet(MoveWord move) { return move < 1 << 15; }

constexpr bool IsCastling(MoveWord move) {
  return Mover(move) == kKing && Difference(From(move), To(move)) == 2;
}

// More than the ten queens, five rooks and king of the fullest set-up could have on an open board.
inline constexpr int kMaxMoves = 352;

struct MoveList {
  std::array<MoveWord, kMaxMoves> moves;
  int count = 0;

  const MoveWord* begin() const { return moves.data(); }
  const MoveWord* end() const { return moves.data() + count; }
  bool empty() const { return count == 0; }
  void push_back(MoveWord move) { moves[count++] = move; }
};

}  // namespace plovix
