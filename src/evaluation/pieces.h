// Where the knights, bishops, rooks and queens stand. Each term gives one side's own score, and
// adds to that side's pressure on the enemy king. They are here to be inlined into one body.
#pragma once

#include "evaluation/context.h"
#include "evaluation/weights.h"
#include "position/attacks.h"
#include "position/masks.h"

namespace plovix {

// What a queen takes off the enemy's pressure, by its distance from its own king.
inline constexpr ByDistance queen_king_distance_table = {2, 2, 2, 1, 0, 0, -1, -1};

// A knight is on the rim wherever its square is worth less than this.
inline constexpr int kRimKnightValue = -29;

inline constexpr int kUndevelopedKnightPenalty = 12;

// A bishop or rook that bears on the king's field, be it through pieces that move like it, is as
// good as next to the king.
template <Side side, Piece piece>
int DistanceToEnemyKing(const Position& pos, Square square) {
  const Square king = pos.king_square[Enemy(side)];
  if constexpr (piece == kBishop || piece == kRook) {
    const Bitboard battery = pos.bitboards[side][piece] | Queens(pos, side);
    if ((Attacks<piece>(square, Occupied(pos) ^ battery) & king_attack_table[king]) != 0) return 1;
  }
  return distance_table[king][square];
}

template <Side side, Piece piece>
int Tropism(EvalContext& context, Square square, const ByDistance& pressure) {
  if (!context.material.eval_side_flags[side]) return 0;
  const int distance = DistanceToEnemyKing<side, piece>(context.pos, square);
  context.eval_side_sums[side] += pressure[distance];
  return 7 - 2 * distance;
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
    score += Tropism<side, kKnight>(context, knight, weights.knight_tropism);
  }
  return score;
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
  int score = -TrappedBishops<side>(context.pos) * weights.bishop_trapped;
  for (const Square bishop : Squares(Bishops(context.pos, side))) {
    score += Tropism<side, kBishop>(context, bishop, weights.bishop_tropism);
  }
  return score;
}

// The seventh rank matters while it holds pawns or confines the king.
template <Side side>
bool RaidsSeventhRank(const Position& pos, Square square) {
  constexpr Bitboard kSeventh = rank_mask[RelativeRank(side, kRank7)];
  constexpr Bitboard kEighth = rank_mask[RelativeRank(side, kRank8)];
  return Contains(kSeventh, square) &&
         ((Pawns(pos, Enemy(side)) & kSeventh) | (King(pos, Enemy(side)) & kEighth)) != 0;
}

// The files that a rook on the square attacks along its rank.
inline FileSet RankAttacks(const Position& pos, Square square) {
  return RankBits(RookAttacks(square, Occupied(pos)), RankOf(square));
}

template <Side side>
bool SeesRookOnRank(const Position& pos, Square square) {
  return (RankAttacks(pos, square) & RankBits(Rooks(pos, side), RankOf(square))) != 0;
}

template <Side side>
int RookFileScore(const EvalContext& context, Square rook) {
  const PawnHashEntry& pawns = context.pawns;
  const int file = FileOf(rook);
  if (Contains(pawns.open_files, file)) {
    return weights.rook_open_file[PopCnt(pawns.open_files) * 8 + file];
  }
  int score = Contains(pawns.pawn_files[side], file) ? 0 : weights.rook_half_open_file;
  if (pawns.open_files != 0 && (RankAttacks(context.pos, rook) & pawns.open_files) == 0) {
    score -= weights.rook_reaches_open_file;
  }
  for (const Side owner : kSides) {
    if (Contains(pawns.passed_files[owner], file) &&
        (forward_ray[owner][rook] & Pawns(context.pos, owner)) != 0) {
      score += weights.rook_behind_passer;
    }
  }
  return score;
}

template <Side side>
int EvaluateRooks(EvalContext& context) {
  const Position& pos = context.pos;
  int score = 0;
  for (const Square rook : Squares(Rooks(pos, side))) {
    score += RookFileScore<side>(context, rook);
    if (RaidsSeventhRank<side>(pos, rook)) {
      score += weights.rook_on_seventh;
      if (SeesRookOnRank<side>(pos, rook)) score += weights.rooks_connected_on_seventh;
    }
    score += Tropism<side, kRook>(context, rook, weights.rook_tropism);
  }
  return score;
}

// On the far wing from the enemy king, with too many pawns in the way to come across quickly.
template <Side side>
bool IsQueenOffside(const Position& pos, Square queen) {
  const Bitboard king = King(pos, Enemy(side));
  return ((FileOf(queen) <= kFileB && (king & files_fgh) != 0) ||
          (FileOf(queen) >= kFileG && (king & files_abc) != 0)) &&
         TotalPawns(pos, side) > 4;
}

template <Side side>
int EvaluateQueens(EvalContext& context) {
  const Position& pos = context.pos;
  int score = 0;
  for (const Square queen : Squares(Queens(pos, side))) {
    score += weights.queen_square[queen];
    if (RaidsSeventhRank<side>(pos, queen) && SeesRookOnRank<side>(pos, queen)) {
      score += weights.queen_and_rook_on_seventh;
    }
    if (IsQueenOffside<side>(pos, queen)) score -= weights.queen_offside;
    score += Tropism<side, kQueen>(context, queen, weights.queen_tropism);
    context.eval_side_sums[Enemy(side)] -=
        queen_king_distance_table[distance_table[pos.king_square[side]][queen]];
  }
  return score;
}

// Centre pawns blocked at home, and knights that still shut in their rooks.
template <Side side>
int CongestionPenalty(const Position& pos) {
  constexpr Bitboard kCentrePawns = SetOf(Relative(side, D2), Relative(side, E2));
  const Bitboard blocked = Pawns(pos, side) & kCentrePawns & Shift(Occupied(pos), -Forward(side));
  const Bitboard corners = Rooks(pos, side) & SetOf(Relative(side, A1), Relative(side, H1));
  return PopCnt(blocked) * weights.development_blocked_pawn +
         PopCnt(Beside(corners) & Knights(pos, side)) * kUndevelopedKnightPenalty;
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
