/*
 * Fills the tables of masks.h once, before use. InitializeZeroMasks works on sets of files held as
 * 8 bits, the other two on squares. InitializePawnMasks builds on forward_ray, and its
 * ep_neighbour_mask is read whenever a FEN en passant square is checked or a pawn makes a double
 * step.
 */
#include "position/masks.h"

#include <algorithm>

#include "platform/worker_team.h"
#include "position/attacks.h"

namespace plovix {
namespace {

constexpr int kFileSets = 256;

Bitboard FileIfOnBoard(int file) { return file >= kFileA && file <= kFileH ? file_mask[file] : 0; }

// With own pawns on file 1 and enemy pawns on file 3, left and right are both -2: outside on one
// wing, reaching on one. The cap at the number of own files gives 0 for an empty set and keeps a
// single file from counting twice.
void RelateFileSets(int own, int enemy) {
  const int left = LSB(own) - LSB(enemy);
  const int right = MSB(own) - MSB(enemy);
  const auto wings = [&](bool on_left, bool on_right) {
    const int count = enemy == 0 ? 2 : on_left + on_right;
    return static_cast<uint8_t>(std::min(count, PopCnt(own)));
  };
  pawn_file_set_tables[kOutside][own][enemy] = wings(left<-1, right> 1);
  pawn_file_set_tables[kReaching][own][enemy] = wings(left <= 1, right >= -1);
}

// The rule of the square.
Bitboard CatchingSquares(Side side, Side to_move, Square pawn) {
  // A pawn on its second rank counts as on its third, because the double step saves a move: both
  // need 5.
  const int pawn_moves = kRank8 - std::max(RelativeRank(side, RankOf(pawn)), kRank3);
  // A king that moves first has one move more. Against a pawn on its fifth rank it may be 3 steps
  // from the promotion square, or 4 if it is to move.
  const int king_moves = pawn_moves + (to_move == side ? 0 : 1);
  const Square promotion = Relative(side, SquareAt(FileOf(pawn), kRank8));
  Bitboard squares = 0;
  for (Square king = A1; king <= H8; ++king) {
    if (Distance(king, promotion) <= king_moves) squares |= SquareBit(king);
  }
  return squares;
}

}  // namespace

void InitializeZeroMasks() {
  for (Bitboard set = 0; set < kFileSets; ++set) {
    file_spread_table[set] = set == 0 ? 0 : std::max(MSB(set) - LSB(set) - 1, 0);
    // Counts the files whose lower neighbour is not in the set: files 0, 2, 4 and 5 make 3
    // islands.
    pawn_island_count[set] = PopCnt(set & ~(set << 1));
  }
#pragma omp parallel for if (TeamPaysOff(sizeof pawn_file_set_tables))
  // Each pass writes only the rows of its own set, so passes can run side by side.
  for (int own = 0; own < kFileSets; ++own) {
    for (int enemy = 0; enemy < kFileSets; ++enemy) RelateFileSets(own, enemy);
  }
}

void InitializePawnMasks() {
  for (Square square = A1; square <= H8; ++square) {
    adjacent_files_mask[square] = Beside(file_mask[FileOf(square)]);
    if (square >= A4 && square <= H5) ep_neighbour_mask[square] = Beside(SquareBit(square));
    for (const Side side : kSides) {
      const Bitboard ahead = forward_ray[side][square];
      passed_pawn_mask[side][square] = ahead | Beside(ahead);
      if (square >= A2 && square <= H7) {
        // What lies ahead for the enemy is what lies behind for this side.
        rear_adjacent_mask[side][square] = Beside(forward_ray[Enemy(side)][square]);
      }
    }
  }
  for (const Side side : kSides) {
    const Bitboard ranks =
        rank_mask[RelativeRank(side, kRank6)] | rank_mask[RelativeRank(side, kRank7)];
    for (int file = kFileA; file <= kFileH; ++file) {
      flank_right_mask[side][file] = ranks & (FileIfOnBoard(file + 1) | FileIfOnBoard(file + 2));
      flank_left_mask[side][file] = ranks & (FileIfOnBoard(file - 1) | FileIfOnBoard(file - 2));
    }
  }
}

void InitializePieceMasks() {
  for (const Side side : kSides) {
    for (const Side to_move : kSides) {
      for (Square pawn = A2; pawn <= H7; ++pawn) {
        pawn_race_square[side][to_move][pawn] = CatchingSquares(side, to_move, pawn);
      }
    }
  }
}

}  // namespace plovix
