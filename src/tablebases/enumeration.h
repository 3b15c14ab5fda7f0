// The counting behind a table index: how the two kings are numbered, which squares are left for the
// men grouped with them, and where the positions of each pair of kings begin.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "position/bitboards.h"

namespace plovix {

// Without pawns the board has eight symmetries and 462 pairs of kings; with them, two and 1806.
enum KingPairs : int { kPawnless, kWithPawns };

// By the king to move and the other king, once a symmetry has made the pair canonical.
inline std::array<BySquare<BySquare<int16_t>>, 2> kk_index;

// The types of grouped men are the pieces of the side to move, and this for the other side's pawn.
inline constexpr Piece kWaitingPawn = kNoPiece;

inline constexpr Bitboard kPawnSquares = ~(rank_mask[kRank1] | rank_mask[kRank8]);

// By type and the king not to move: where a man, or a pawn that moves up the board, may stand.
// That is anywhere but where it would give a check that cannot be blocked.
inline std::array<BySquare<Bitboard>, kKing> numbered_squares;

inline Bitboard GroupSquares(Piece type, Square moving_king, Square other_king) {
  return numbered_squares[type][other_king] & ~SquareBit(moving_king);
}

// The ways to pick one, two or three things out of n.
constexpr uint32_t Choose(uint32_t n, int picks) {
  return picks == 1 ? n : picks == 2 ? n * (n - 1) / 2 : n * (n - 1) * (n - 2) / 6;
}

// By pair of kings, the placements of a group that all earlier pairs have; at the end, their total.
using OffsetTable = std::vector<uint32_t>;

// After the attack tables.
void VInitEnumerations();

// `counts` gives the men of each type in the group.
OffsetTable MakeOffsetTable(KingPairs pairs, const ByPiece<uint8_t>& counts);

}  // namespace plovix
