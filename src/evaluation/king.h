// The king: castling in the opening, safety in the middlegame, activity in the ending. Each term
// gives one side's own score. They are here to be inlined into one body.
#pragma once

#include <algorithm>

#include "evaluation/context.h"
#include "evaluation/pawns.h"
#include "evaluation/weights.h"
#include "plovix/shared_data.h"
#include "position/attacks.h"
#include "position/masks.h"

namespace plovix {

// A king that has not yet castled is never graded safer than this.
inline constexpr int kUncastledDefects = 3;

inline const BySquare<int>& EndgameKingTable(Bitboard all_pawns) {
  if ((all_pawns & files_efgh) == 0) return weights.king_square_queen_side;
  if ((all_pawns & files_abcd) == 0) return weights.king_square_king_side;
  return weights.king_square_both_wings;
}

// With only pawns left, all on one wing, the king that gets at them first wins.
template <Side side>
int PawnEndingScore(const EvalContext& context) {
  const Position& pos = context.pos;
  if (PieceUnits(pos, kWhite) != 0 || PieceUnits(pos, kBlack) != 0) return 0;
  if ((AllPawns(pos) & files_abcd) != 0 && (AllPawns(pos) & files_efgh) != 0) return 0;
  if (HasSupportedPasser(context.pawns, Enemy(side))) return 0;
  const Bitboard targets = Pawns(pos, Enemy(side));
  int nearest = 7;
  for (const Square pawn : Squares(targets & ~PawnAttacks(Enemy(side), targets))) {
    nearest = std::min<int>(nearest, distance_table[pos.king_square[side]][pawn]);
  }
  return weights.won_kp_ending[nearest];
}

// By the king's square: where it shuts in its own rook.
template <Side side>
inline constexpr BySquare<Bitboard> shut_in_squares = [] {
  BySquare<Bitboard> table{};
  for (int files = 0; files < 3; ++files) {
    table[Relative(side, A1 + files)] = a_corner_mask[side][files];
    table[Relative(side, H1 - files)] = h_corner_mask[side][files];
  }
  return table;
}();

// For a king on its first two ranks: the squares next to it or to the square in front of it.
template <Side side>
inline constexpr BySquare<Bitboard> king_gate = [] {
  BySquare<Bitboard> table{};
  for (Square home = A1; home <= H2; ++home) {
    const Square king = Relative(side, home);
    for (Square square = A1; square <= H8; ++square) {
      if (Distance(square, king) == 1 || Distance(square, king + Forward(side)) == 1) {
        table[king] |= SquareBit(square);
      }
    }
  }
  return table;
}();

// Taking the piece offered on the knight file has opened the h-file to the enemy's queen and rook.
template <Side side>
bool TookTrojanHorse(const Position& pos) {
  return shared_data.trojan_check && shared_data.root_wtm == side &&
         (King(pos, side) & files_efgh) != 0 && (AllPawns(pos) & file_mask[kFileH]) == 0 &&
         Rooks(pos, Enemy(side)) != 0 && Queens(pos, Enemy(side)) != 0;
}

// Of the shelter where the king stands, or of the best one that it may still castle into.
template <Side side>
int KingShelterDefects(const EvalContext& context, PlyState state) {
  const PawnHashEntry& pawns = context.pawns;
  if (state.castle[side] <= 0) {
    const int file = FileOf(context.pos.king_square[side]);
    if (file >= kFileF) return pawns.shelter_fgh[side];
    if (file <= kFileC) return pawns.shelter_abc[side];
    return file == kFileD ? pawns.shelter_cde[side] : pawns.shelter_def[side];
  }
  uint8_t best = pawns.shelter_def[side];
  if (HasCastlingRight(state, side, kKingSide)) best = std::min(best, pawns.shelter_fgh[side]);
  if (HasCastlingRight(state, side, kQueenSide)) best = std::min(best, pawns.shelter_abc[side]);
  return std::max<int>(best, kUncastledDefects);
}

// The pressure of the enemy's pieces, and of a pawn at the king's gate.
template <Side side>
int KingPressure(const EvalContext& context) {
  const Bitboard gate = king_gate<side>[context.pos.king_square[side]];
  const int pressure =
      context.eval_side_sums[Enemy(side)] + ((gate & Pawns(context.pos, Enemy(side))) != 0 ? 3 : 0);
  return std::clamp(pressure, 0, kMaxDanger);
}

template <Side side>
int KingDanger(const EvalContext& context, PlyState state) {
  const int defects = KingShelterDefects<side>(context, state);
  return king_safety_table[defects][KingPressure<side>(context)] +
         defects * (Queens(context.pos, Enemy(side)) != 0 ? 6 : 5) +
         (TookTrojanHorse<side>(context.pos) ? weights.trojan_horse : 0);
}

// Comes after the other pieces of both sides, whose pressure it reads.
template <Side side>
int EvaluateKings(const EvalContext& context, PlyState state) {
  const Position& pos = context.pos;
  int score = 0;
  if (context.material.eval_flag) {
    score = PawnEndingScore<side>(context);
    if (AllPawns(pos) != 0) {
      return score + EndgameKingTable(AllPawns(pos))[Relative(side, pos.king_square[side])];
    }
  }
  if ((shut_in_squares<side>[pos.king_square[side]] & Rooks(pos, side)) != 0)
    score -= weights.rook_trapped;
  if (context.material.eval_side_flags[Enemy(side)]) score -= KingDanger<side>(context, state);
  return score;
}

// In a queen's pawn opening the c-pawn must be free to advance.
template <Side side>
bool BlocksQueensBishopPawn(const Position& pos) {
  constexpr Bitboard kPawns = SetOf(Relative(side, C2), Relative(side, D4));
  return (Pawns(pos, side) & (kPawns | SquareBit(Relative(side, E4)))) == kPawns &&
         Contains(Knights(pos, side) | Bishops(pos, side), Relative(side, C3));
}

// What has become of the rights that the side held at the root.
template <Side side>
int CastlingPenalty(const Position& pos, int root_status, int status) {
  if (root_status <= 0 || status < 0) return 0;
  if (status == root_status) return weights.not_castled;
  const int loss = weights.losing_castling_rights * (Queens(pos, Enemy(side)) != 0 ? 3 : 1);
  return status == 0 ? loss : loss / 2;
}

// Nothing for a side that had given up castling before the search began.
template <Side side>
int EvaluateDevelopment(const Position& pos, PlyState root, PlyState state) {
  if (root.castle[side] == 0) return 0;
  return -CastlingPenalty<side>(pos, root.castle[side], state.castle[side]) -
         (BlocksQueensBishopPawn<side>(pos) ? weights.development_thematic : 0);
}

}  // namespace plovix
