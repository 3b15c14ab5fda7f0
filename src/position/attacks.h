// What every piece attacks from every square, and who attacks a given square.
#pragma once

#include <cstdint>

#include "plovix/position.h"
#include "position/bitboards.h"

namespace plovix {

inline BySide<BySquare<Bitboard>> pawn_attack_table;
inline BySquare<Bitboard> knight_attack_table;
inline BySquare<Bitboard> king_attack_table;

// The squares ahead of a square on its file, for each side.
inline BySide<BySquare<Bitboard>> forward_ray;

// For two squares on a common line: the squares strictly between them, and the step from the first
// towards the second. Empty and 0 for any other pair.
inline BySquare<BySquare<Bitboard>> between_mask;
inline BySquare<BySquare<int8_t>> direction_table;

// A slider's attacks under every occupancy. Multiplying the men in its way by a well-chosen number
// gathers them, in the top bits, into an index.
struct alignas(32) Magic {
  const Bitboard* attacks;
  Bitboard mask;
  uint64_t multiplier;
  int shift;

  uint64_t Multiply(Bitboard occupied) const { return (occupied & mask) * multiplier >> shift; }

  uint64_t Index(Bitboard occupied) const {
#if defined(__BMI2__) && !defined(__znver1__) && !defined(__znver2__)
    return __builtin_ia32_pext_di(occupied, mask);  // the processor can gather bits by itself
#else
    return Multiply(occupied);
#endif
  }
};

inline BySquare<Magic> bishop_magic;
inline BySquare<Magic> rook_magic;

void InitializeAttackBoards();
void InitializeMagic();

// The slow way, from which the tables are built. `slider` is a bishop or a rook.
Bitboard WalkRays(Piece slider, Square from, Bitboard occupied);

// The squares on which a man changes the slider's attacks.
Bitboard BlockerMask(Piece slider, Square from);

inline Bitboard BishopAttacks(Square from, Bitboard occupied) {
  return bishop_magic[from].attacks[bishop_magic[from].Index(occupied)];
}

inline Bitboard RookAttacks(Square from, Bitboard occupied) {
  return rook_magic[from].attacks[rook_magic[from].Index(occupied)];
}

template <Piece piece>
Bitboard Attacks(Square from, Bitboard occupied) {
  static_assert(piece > kPawn);
  if (piece == kKnight) return knight_attack_table[from];
  if (piece == kBishop) return BishopAttacks(from, occupied);
  if (piece == kRook) return RookAttacks(from, occupied);
  if (piece == kQueen) return BishopAttacks(from, occupied) | RookAttacks(from, occupied);
  return king_attack_table[from];
}

// The sliders, and all the men, of both sides that attack a square.
inline Bitboard SlidersTo(const Position& pos, Square square, Bitboard occupied) {
  return (BishopAttacks(square, occupied) & pos.bishops_queens) |
         (RookAttacks(square, occupied) & pos.rooks_queens);
}

inline Bitboard AttacksTo(const Position& pos, Square square, Bitboard occupied) {
  return (pawn_attack_table[kBlack][square] & Pawns(pos, kWhite)) |
         (pawn_attack_table[kWhite][square] & Pawns(pos, kBlack)) |
         (knight_attack_table[square] & (Knights(pos, kWhite) | Knights(pos, kBlack))) |
         (king_attack_table[square] & (King(pos, kWhite) | King(pos, kBlack))) |
         SlidersTo(pos, square, occupied);
}

// Whether a man of `side` attacks the square.
inline bool Attacked(const Position& pos, Square square, Side side, Bitboard occupied) {
  return ((SlidersTo(pos, square, occupied) & Men(pos, side)) |
          (pawn_attack_table[Enemy(side)][square] & Pawns(pos, side)) |
          (knight_attack_table[square] & Knights(pos, side)) |
          (king_attack_table[square] & King(pos, side))) != 0;
}

inline bool Attacked(const Position& pos, Square square, Side side) {
  return Attacked(pos, square, side, Occupied(pos));
}

inline bool InCheck(const Position& pos, Side side) {
  return Attacked(pos, pos.king_square[side], Enemy(side));
}

// The men of either side that alone stand between the king of `side` and an enemy slider: its own
// are pinned, the enemy's can discover a check.
inline Bitboard PinnedOnKing(const Position& pos, Side side) {
  const Square king = pos.king_square[side];
  const Bitboard sliders = SlidersTo(pos, king, 0) & Men(pos, Enemy(side));
  Bitboard shields = 0;
  for (const Square slider : Squares(sliders)) {
    const Bitboard between = between_mask[king][slider] & Occupied(pos);
    if ((between & (between - 1)) == 0) shields |= between;
  }
  return shields;
}

}  // namespace plovix
