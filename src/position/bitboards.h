// Sets of squares: building them, counting them and walking through them.
#pragma once

#include <array>
#include <bit>
#include <iterator>

#include "plovix/chess.h"

namespace plovix {

constexpr Bitboard SquareBit(Square square) { return Bitboard{1} << square; }

template <typename... Rest>
constexpr Bitboard SetOf(Square square, Rest... rest) {
  return (SquareBit(square) | ... | SquareBit(rest));
}

constexpr bool Contains(Bitboard set, Square square) { return (set >> square & 1) != 0; }

// The lowest square of a set; 64 when it is empty.
constexpr Square LSB(Bitboard set) { return std::countr_zero(set); }

// The highest square of a set; 16 when it is empty.
constexpr Square MSB(Bitboard set) { return set == 0 ? 16 : 63 ^ std::countl_zero(set); }

constexpr int PopCnt(Bitboard set) { return std::popcount(set); }

// The square of a set that lies furthest up the board for `side`.
constexpr Square MostAdvanced(Side side, Bitboard set) {
  return side == kWhite ? MSB(set) : LSB(set);
}

// Every square moved by `step`, up or down. The caller keeps squares from wrapping round the edge.
constexpr Bitboard Shift(Bitboard set, int step) { return step > 0 ? set << step : set >> -step; }

// For range loops: the squares of a set, the most advanced for `side` first.
template <Side side>
class InScanOrder {
 public:
  constexpr explicit InScanOrder(Bitboard set) : left_(set) {}

  constexpr InScanOrder begin() const { return *this; }
  constexpr std::default_sentinel_t end() const { return {}; }
  constexpr bool operator==(std::default_sentinel_t /*end*/) const { return left_ == 0; }
  constexpr Square operator*() const { return static_cast<Square>(Next()); }
  constexpr void operator++() { left_ &= side == kWhite ? (Bitboard{1} << Next()) - 1 : left_ - 1; }

 private:
  // As wide as an address, which spares a conversion wherever the square is an index.
  constexpr size_t Next() const {
    return side == kWhite ? 63 ^ static_cast<size_t>(__builtin_clzll(left_))
                          : static_cast<size_t>(__builtin_ctzll(left_));
  }

  Bitboard left_;
};

// The squares of a set from the lowest up, and from the highest down.
using Squares = InScanOrder<kBlack>;
using SquaresDownward = InScanOrder<kWhite>;

// The ranks and the files as sets of squares, built while compiling.
struct LineMasks {
  std::array<Bitboard, 8> rank_mask;
  std::array<Bitboard, 8> file_mask;
};

constexpr LineMasks InitializeMasks() {
  LineMasks masks{};
  for (int line = 0; line < 8; ++line) {
    masks.rank_mask[line] = Bitboard{0xff} << 8 * line;
    masks.file_mask[line] = Bitboard{0x0101010101010101} << line;
  }
  return masks;
}

inline constexpr LineMasks line_masks = InitializeMasks();
inline constexpr const std::array<Bitboard, 8>& rank_mask = line_masks.rank_mask;
inline constexpr const std::array<Bitboard, 8>& file_mask = line_masks.file_mask;

inline constexpr Bitboard not_file_a = ~file_mask[kFileA];
inline constexpr Bitboard not_file_h = ~file_mask[kFileH];

// The squares to the left and right of those of a set.
constexpr Bitboard Beside(Bitboard set) {
  return (set & not_file_a) >> 1 | (set & not_file_h) << 1;
}

// One rank of a set, a bit for each file.
constexpr uint8_t RankBits(Bitboard set, int rank) { return static_cast<uint8_t>(set >> 8 * rank); }

// The squares that a set of pawns attacks: towards the a-file, towards the h-file, and both.
constexpr Bitboard PawnAttacksWest(Side side, Bitboard pawns) {
  return Shift(pawns & not_file_a, Forward(side) - 1);
}
constexpr Bitboard PawnAttacksEast(Side side, Bitboard pawns) {
  return Shift(pawns & not_file_h, Forward(side) + 1);
}
constexpr Bitboard PawnAttacks(Side side, Bitboard pawns) {
  return PawnAttacksWest(side, pawns) | PawnAttacksEast(side, pawns);
}

}  // namespace plovix
