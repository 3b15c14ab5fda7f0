// The mobility of bishops and rooks: the squares that they reach, weighted towards the centre, and
// the heavy pieces that they attack or back up.
#pragma once

#include <algorithm>

#include "evaluation/weights.h"
#include "position/attacks.h"

namespace plovix {

inline constexpr int kAverageMobility = 16;

// A bishop's squares are all of one colour and their mirror images of the other, so the far half
// of the board folds onto the near one without overlap.
inline int BishopSquaresValue(Bitboard squares) {
  const Bitboard folded = squares | __builtin_bswap64(squares);
  int value = 0;
  for (int rank = kRank1; rank <= kRank4; ++rank) {
    value += bishop_rank_mobility[rank][RankBits(folded, rank)];
  }
  return value;
}

// `squares` are without the rook's own, which counts too. All those on its file weigh the same.
inline int RookSquaresValue(Square rook, Bitboard squares) {
  const int file = FileOf(rook);
  return rook_rank_mobility[RankBits(squares, RankOf(rook))] +
         rook_file_mobility[file] * (PopCnt(squares & file_mask[file]) + 1);
}

template <Side side, Piece piece>
int MobilityValue(const Position& pos, Square square) {
  constexpr Side kEnemy = Enemy(side);
  const Bitboard battery = Queens(pos, side) | (piece == kRook ? Rooks(pos, side) : 0);
  const Bitboard targets =
      King(pos, kEnemy) | Queens(pos, kEnemy) | (piece == kBishop ? Rooks(pos, kEnemy) : 0);
  const Bitboard attacks = Attacks<piece>(square, Occupied(pos) ^ battery);
  const Bitboard reach = attacks & ~(Men(pos, side) ^ battery);
  return 4 * PopCnt(attacks & targets) + 3 * PopCnt(attacks & battery) +
         (piece == kRook ? RookSquaresValue(square, reach)
                         : BishopSquaresValue(reach | SquareBit(square)));
}

// The first two bishops that have any value make a pair, worth more the freer both are.
template <Side side>
int BishopMobility(const Position& pos) {
  int score = 0;
  int64_t first = 0;
  int64_t second = 0;
  for (const Square bishop : Squares(Bishops(pos, side))) {
    const int value = MobilityValue<side, kBishop>(pos, bishop);
    score += value;
    if (first == 0) {
      first = value;
    } else if (second == 0) {
      second = value;
    } else {
      score -= kAverageMobility;
    }
  }
  if (TotalBishops(pos, side) < 2) return score - TotalBishops(pos, side) * kAverageMobility;
  const int64_t pair_bonus = std::clamp<int64_t>(first * second / 16 + 8, -kMaxEvaluation, 70);
  return score - 2 * kAverageMobility + static_cast<int>(pair_bonus);
}

template <Side side>
int EvaluateMobility(const Position& pos) {
  int rooks = 0;
  for (const Square rook : Squares(Rooks(pos, side))) {
    rooks += MobilityValue<side, kRook>(pos, rook) - kAverageMobility;
  }
  return BishopMobility<side>(pos) + rooks * 6 / 10;
}

}  // namespace plovix
