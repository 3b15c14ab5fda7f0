// The order in which each table numbers its men, worked out from its name at compile time. The
// files fix this order, quirks included: another, however valid, would read the wrong entries.
//
// An index is a number in mixed radix. Its top digit places the kings and the "group", which is
// normally the men of the side to move. The other men are "plain" and give the lower digits.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "tablebases/catalogue.h"
#include "tablebases/enumeration.h"

namespace plovix {

// The men of one colour and kind, which make one digit.
struct LikeMen {
  Side owner = kWhite;
  Piece piece = kNoPiece;
  int count = 0;
  // For plain men only.
  uint32_t range = 0;
  uint32_t weight = 0;
};

inline constexpr int kMaxDigits = 3;

struct Digits {
  std::array<LikeMen, kMaxDigits> sets{};
  int size = 0;

  constexpr LikeMen* begin() { return sets.data(); }
  constexpr LikeMen* end() { return sets.data() + size; }
  constexpr const LikeMen* begin() const { return sets.data(); }
  constexpr const LikeMen* end() const { return sets.data() + size; }

  constexpr int Men() const { return sets[0].count + sets[1].count + sets[2].count; }
};

struct Numbering {
  Side mover = kWhite;
  KingPairs pairs = kPawnless;
  Digits group;  // the most significant first
  Digits plain;  // each numbered among the squares that those before it leave
  uint32_t plain_range = 1;
  bool flipped = false;  // the kings and the group are numbered on the board turned over

  constexpr Piece TypeOf(const LikeMen& set) const {
    return set.owner == mover ? set.piece : kWaitingPawn;
  }
};

using Material = BySide<ByPiece<uint8_t>>;

constexpr Material MaterialOf(const TbDescriptor& table) {
  return {table.Counts(kBlack), table.Counts(kWhite)};
}

constexpr bool HasEnPassantPart(const Material& material) {
  return material[kWhite][kPawn] > 0 && material[kBlack][kPawn] > 0;
}

namespace numbering_detail {

// Sorts the men into the group and the plain ones, each in the order of the table's name.
template <typename InGroup>
constexpr Numbering Divide(const Material& material, Side mover, KingPairs pairs, InGroup grouped) {
  Numbering numbering{mover, pairs, {}, {}};
  for (const Side side : kSides) {
    for (const Piece piece : {kQueen, kRook, kBishop, kKnight, kPawn}) {
      if (material[side][piece] == 0) continue;
      Digits& digits = grouped(side, piece) ? numbering.group : numbering.plain;
      digits.sets[digits.size++] = {side, piece, material[side][piece]};
    }
  }
  // In the group a pair outranks a single man.
  auto& group = numbering.group.sets;
  if (group[1].count > group[0].count) std::swap(group[0], group[1]);
  for (const LikeMen& set : group) numbering.flipped |= mover == kBlack && set.piece == kPawn;
  return numbering;
}

// A pawn avoids only the pawns numbered before it. A piece avoids the kings, the group, all pawns
// and the pieces before it. Both avoid the `reserved` squares.
constexpr void SetRanges(Numbering& numbering, int reserved) {
  int pawn_squares = PopCnt(kPawnSquares) - reserved;
  int piece_squares = kSquares - 2 - reserved - numbering.group.Men();
  for (const LikeMen& set : numbering.group) pawn_squares -= set.piece == kPawn ? set.count : 0;
  for (const LikeMen& set : numbering.plain) piece_squares -= set.piece == kPawn ? set.count : 0;
  for (LikeMen& set : numbering.plain) {
    int& squares = set.piece == kPawn ? pawn_squares : piece_squares;
    set.range = Choose(squares, set.count);
    squares -= set.count;
  }
}

enum class MostSignificant { kFirst, kLast };

constexpr void SetWeights(Numbering& numbering, MostSignificant end) {
  const int size = numbering.plain.size;
  for (int digit = 0; digit < size; ++digit) {
    LikeMen& set = numbering.plain.sets[end == MostSignificant::kLast ? digit : size - 1 - digit];
    set.weight = numbering.plain_range;
    numbering.plain_range *= set.range;
  }
}

}  // namespace numbering_detail

constexpr Numbering NormalNumbering(const Material& material, Side mover) {
  using namespace numbering_detail;
  const bool pawns = material[kWhite][kPawn] + material[kBlack][kPawn] > 0;
  // A bare king is grouped with the other side's pawns.
  const bool bare_king = material[mover] == ByPiece<uint8_t>{};
  Numbering numbering =
      Divide(material, mover, pawns ? kWithPawns : kPawnless,
             [&](Side side, Piece piece) { return bare_king ? piece == kPawn : side == mover; });

  // Three men against three, with pawns, take the weaker plain man first. Without pawns a single
  // man is numbered before a stronger pair, which stays the more significant.
  Digits& plain = numbering.plain;
  const bool weaker_first = pawns && !bare_king && numbering.group.Men() == 2 && plain.size == 2;
  const bool single_first = !pawns && plain.size == 2 && plain.sets[0].count == 2;
  if (weaker_first || single_first) std::swap(plain.sets[0], plain.sets[1]);
  SetRanges(numbering, 0);
  SetWeights(numbering, single_first ? MostSignificant::kLast : MostSignificant::kFirst);
  return numbering;
}

// For the positions with an en passant capture, which follow all the others. The two pawns and the
// two squares behind the victim are left to a last digit of their own.
constexpr Numbering EnPassantNumbering(Material material, Side mover) {
  using namespace numbering_detail;
  constexpr int kReservedSquares = 4;
  --material[kWhite][kPawn];
  --material[kBlack][kPawn];
  Numbering numbering = Divide(material, mover, kWithPawns, [&](Side side, Piece piece) {
    return side == mover && piece != kPawn;
  });
  SetRanges(numbering, kReservedSquares);
  // Only kppkpp has a further pawn on each side.
  SetWeights(numbering,
             HasEnPassantPart(material) ? MostSignificant::kLast : MostSignificant::kFirst);
  return numbering;
}

}  // namespace plovix
