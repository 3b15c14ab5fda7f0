// Where the knights, bishops, rooks and queens stand. Each term gives one side's own score, and
// adds to that side's pressure on the enemy king. They are here to be inlined into one body.
#pragma once

#include "evaluation/context.h"
#include "evaluation/pawns.h"
#include "evaluation/weights.h"
#include "position/attacks.h"
#include "position/masks.h"

namespace plovix {

// What a queen takes off the enemy's pressure, by its distance from its own king.
inline constexpr ByDistance queen_king_distance_table = {2, 2, 2, 1, 0, 0, -1, -1};

// A knight is on the rim wherever its square is worth less than this.
inline constexpr int kRimKnightValue = -29;

inline constexpr int kUndevelopedKnightPenalty = 12;

// For all the side's pieces of one kind. A bishop or rook that bears on the king's field, be it
// through pieces that move like it, is as good as next to the king.
template <Side side, Piece piece>
int Tropism(EvalContext& context, const ByDistance& pressure) {
  if (!context.material.eval_side_flags[side]) return 0;
  const Position& pos = context.pos;
  const Square king = pos.king_square[Enemy(side)];
  const Bitboard field = king_attack_table[king];
  const Bitboard pieces = pos.bitboards[side][piece];
  const Bitboard blockers = Occupied(pos) ^ (pieces | Queens(pos, side));
  int score = 0;
  for (const Square square : Squares(pieces)) {
    int distance = distance_table[king][square];
    if constexpr (piece == kBishop || piece == kRook) {
      if ((Attacks<piece>(square, blockers) & field) != 0) distance = 1;
    }
    context.eval_side_sums[side] += pressure[distance];
    score += 7 - 2 * distance;
  }
  return score;
}

// The rim is worse with few ways back, many enemy pawns about and the enemy king far away.
template <Side side>
int RimKnightScore(const Position& pos, Square knight) {
  const Bitboard wing = FileOf(knight) == kFileA ? files_abcd : files_efgh;
  const int exits = PopCnt(knight_attack_table[knight] & ~Men(pos, side));
  const int pawns = PopCnt(Pawns(pos, Enemy(side)) & wing);
  const int remoteness = (King(pos, Enemy(side)) & wing) == 0 ? 3 : 2;
  return 2 - (5 - exits) * (pawns + 1) * remoteness / 5;
}

// Defended by a pawn, and out of reach of the enemy's pawns for good.
template <Side side>
bool IsOutpost(const Position& pos, Square square) {
  return (rear_adjacent_mask[Enemy(side)][square] & Pawns(pos, Enemy(side))) == 0 &&
         (pawn_attack_table[Enemy(side)][square] & Pawns(pos, side)) != 0;
}

template <Side side>
int EvaluateKnights(EvalContext& context) {
  const Position& pos = context.pos;
  int score = 0;
  for (const Square knight : Squares(Knights(pos, side))) {
    score += weights.knight_square[knight];
    if (weights.knight_square[knight] < kRimKnightValue) {
      score += RimKnightScore<side>(pos, knight);
    } else if (IsOutpost<side>(pos, knight)) {
      score += weights.knight_outpost[Relative(side, knight)];
    }
  }
  return score + Tropism<side, kKnight>(context, weights.knight_tropism);
}

// A bishop in the enemy's corner is lost once a pawn shuts the door.
template <Side side>
int TrappedBishops(const Position& pos) {
  constexpr Bitboard kWestCorner = SetOf(Relative(side, A7), Relative(side, B8));
  constexpr Bitboard kEastCorner = SetOf(Relative(side, H7), Relative(side, G8));
  if ((Bishops(pos, side) & (kWestCorner | kEastCorner)) == 0) return 0;
  const Bitboard doors = Pawns(pos, Enemy(side));
  return PopCnt(Bishops(pos, side) & ((kWestCorner & PawnAttacksWest(side, doors)) |
                                      (kEastCorner & PawnAttacksEast(side, doors))));
}

template <Side side>
int EvaluateBishops(EvalContext& context) {
  return Tropism<side, kBishop>(context, weights.bishop_tropism) -
         TrappedBishops<side>(context.pos) * weights.bishop_trapped;
}

// Those of the pieces that stand on the seventh rank while it holds pawns or confines the king.
template <Side side>
Bitboard RaidingSeventhRank(const Position& pos, Bitboard pieces) {
  constexpr Bitboard kSeventh = rank_mask[RelativeRank(side, kRank7)];
  constexpr Bitboard kEighth = rank_mask[RelativeRank(side, kRank8)];
  if ((pieces & kSeventh) == 0) return 0;
  const Bitboard prey = (Pawns(pos, Enemy(side)) & kSeventh) | (King(pos, Enemy(side)) & kEighth);
  return prey != 0 ? pieces & kSeventh : 0;
}

template <Side side>
bool SeesRookOnSeventh(const Position& pos, Square square) {
  constexpr Bitboard kSeventh = rank_mask[RelativeRank(side, kRank7)];
  return (RookAttacks(square, Occupied(pos)) & Rooks(pos, side) & kSeventh) != 0;
}

// Best on an open file, and the more so the fewer there are; worst with no way to one.
template <Side side>
int RookFileScore(const Position& pos, const PawnHashEntry& pawns) {
  const Bitboard open = SquaresOf(pawns.open_files);
  const Bitboard elsewhere = Rooks(pos, side) & ~open;
  int score = PopCnt(elsewhere & ~SquaresOf(pawns.pawn_files[side])) * weights.rook_half_open_file;
  if (open == 0) return score;
  for (const Square rook : Squares(Rooks(pos, side) & open)) {
    score += weights.rook_open_file[PopCnt(pawns.open_files) * 8 + FileOf(rook)];
  }
  for (const Square rook : Squares(elsewhere)) {
    if ((RookAttacks(rook, Occupied(pos)) & open) == 0) score -= weights.rook_reaches_open_file;
  }
  return score;
}

// Behind the passed pawns of either side.
template <Side side>
int RooksBehindPassers(const Position& pos, const PawnHashEntry& pawns) {
  int count = 0;
#pragma GCC unroll 2
  for (const Side owner : kSides) {
    for (const Square rook : Squares(Rooks(pos, side) & SquaresOf(pawns.passed_files[owner]))) {
      if ((forward_ray[owner][rook] & Pawns(pos, owner)) != 0) ++count;
    }
  }
  return count;
}

template <Side side>
int EvaluateRooks(EvalContext& context) {
  const Position& pos = context.pos;
  int score = RookFileScore<side>(pos, context.pawns);
  if (AnyPassedPawn(context.pawns)) {
    score += RooksBehindPassers<side>(pos, context.pawns) * weights.rook_behind_passer;
  }
  for (const Square rook : Squares(RaidingSeventhRank<side>(pos, Rooks(pos, side)))) {
    score += weights.rook_on_seventh;
    if (SeesRookOnSeventh<side>(pos, rook)) score += weights.rooks_connected_on_seventh;
  }
  return score + Tropism<side, kRook>(context, weights.rook_tropism);
}

// On the far wing from the enemy king, with too many pawns in the way to come across quickly.
template <Side side>
int OffsideQueens(const Position& pos) {
  if (TotalPawns(pos, side) <= 4) return 0;
  const int king_file = FileOf(pos.king_square[Enemy(side)]);
  if (king_file >= kFileF)
    return PopCnt(Queens(pos, side) & (file_mask[kFileA] | file_mask[kFileB]));
  if (king_file <= kFileC)
    return PopCnt(Queens(pos, side) & (file_mask[kFileG] | file_mask[kFileH]));
  return 0;
}

template <Side side>
int EvaluateQueens(EvalContext& context) {
  const Position& pos = context.pos;
  if (Queens(pos, side) == 0) return 0;
  int score = -OffsideQueens<side>(pos) * weights.queen_offside;
  for (const Square queen : Squares(Queens(pos, side))) {
    score += weights.queen_square[queen];
    context.eval_side_sums[Enemy(side)] -=
        queen_king_distance_table[distance_table[pos.king_square[side]][queen]];
  }
  for (const Square queen : Squares(RaidingSeventhRank<side>(pos, Queens(pos, side)))) {
    if (SeesRookOnSeventh<side>(pos, queen)) score += weights.queen_and_rook_on_seventh;
  }
  return score + Tropism<side, kQueen>(context, weights.queen_tropism);
}

// Centre pawns blocked at home, and knights that still shut in their rooks.
template <Side side>
int CongestionPenalty(const Position& pos) {
  constexpr Bitboard kCentrePawns = SetOf(Relative(side, D2), Relative(side, E2));
  const Bitboard blocked = Pawns(pos, side) & kCentrePawns & Shift(Occupied(pos), -Forward(side));
  const Bitboard knights = Knights(pos, side) & SetOf(Relative(side, B1), Relative(side, G1));
  if ((blocked | knights) == 0) return 0;
  const Bitboard corners = Rooks(pos, side) & SetOf(Relative(side, A1), Relative(side, H1));
  return PopCnt(blocked) * weights.development_blocked_pawn +
         PopCnt(Beside(corners) & knights) * kUndevelopedKnightPenalty;
}

// The small terms that belong to no one kind of piece.
template <Side side>
int EvaluateAll(const EvalContext& context) {
  const Position& pos = context.pos;
  int score = context.material.eval_flag ? 0 : -CongestionPenalty<side>(pos);
  // Play on both wings favours pieces of long range.
  if ((AllPawns(pos) & files_abc) != 0 && (AllPawns(pos) & files_fgh) != 0 &&
      (Bishops(pos, side) | Rooks(pos, side)) != 0) {
    score += weights.bishop_over_knight;
  }
  return score;
}

}  // namespace plovix
