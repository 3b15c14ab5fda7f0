/*
 * Fills the tables that number canonical pairs of kings and the squares of grouped men, and counts
 * the placements for each pair. ForKingPairs walks the pairs in one order for both kk_index and
 * MakeOffsetTable, so a pair's number is also its place in the offsets. VInitEnumerations must run
 * first, since the counts come from numbered_squares.
 */
#include "tablebases/enumeration.h"

#include "position/attacks.h"

namespace plovix {
namespace {

// The first king stands on the queen side; without pawns, in the triangle a1-d1-d4, and when it is
// on the long diagonal the second king is not above that.
bool IsCanonical(KingPairs pairs, Square first, Square second) {
  if (FileOf(first) > kFileD || Distance(first, second) < 2) return false;
  if (pairs == kWithPawns || FileOf(first) > RankOf(first)) return true;
  return FileOf(first) == RankOf(first) && FileOf(second) >= RankOf(second);
}

template <typename Visit>
void ForKingPairs(KingPairs pairs, Visit visit) {
  for (Square first = A1; first <= H8; ++first) {
    for (Square second = A1; second <= H8; ++second) {
      if (IsCanonical(pairs, first, second)) visit(first, second);
    }
  }
}

void VInitSquaresTable(Square king) {
  // On a full board a slider reaches only the squares next to it, so a distant check, which could
  // be blocked, stays allowed: with the king on a1 a rook keeps 61 squares.
  constexpr Bitboard kFullBoard = ~Bitboard{0};
  const auto allow = [&](Piece type, Bitboard squares) {
    numbered_squares[type][king] = squares & ~SquareBit(king);
  };
  allow(kWaitingPawn, kPawnSquares);
  allow(kPawn, kPawnSquares & ~PawnAttacks(kBlack, SquareBit(king)));
  allow(kKnight, ~Attacks<kKnight>(king, kFullBoard));
  allow(kBishop, ~Attacks<kBishop>(king, kFullBoard));
  allow(kRook, ~Attacks<kRook>(king, kFullBoard));
  allow(kQueen, ~Attacks<kQueen>(king, kFullBoard));
}

}  // namespace

void VInitEnumerations() {
  for (Square king = A1; king <= H8; ++king) VInitSquaresTable(king);
  for (const KingPairs pairs : {kPawnless, kWithPawns}) {
    int16_t number = 0;
    ForKingPairs(pairs,
                 [&](Square first, Square second) { kk_index[pairs][first][second] = number++; });
  }
}

OffsetTable MakeOffsetTable(KingPairs pairs, const ByPiece<uint8_t>& counts) {
  OffsetTable offsets = {0};
  ForKingPairs(pairs, [&](Square first, Square second) {
    uint32_t placements = 1;
    for (const Piece type : {kWaitingPawn, kPawn, kKnight, kBishop, kRook, kQueen}) {
      // Choose treats a count other than 1 or 2 as 3, so 0 has to be skipped.
      if (counts[type] == 0) continue;
      placements *= Choose(PopCnt(GroupSquares(type, first, second)), counts[type]);
    }
    offsets.push_back(offsets.back() + placements);
  });
  return offsets;
}

}  // namespace plovix
