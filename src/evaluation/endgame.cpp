#include "evaluation/endgame.h"

#include <algorithm>

#include "evaluation/pawns.h"
#include "evaluation/weights.h"
#include "plovix/shared_data.h"
#include "position/masks.h"

namespace plovix {
namespace {

constexpr int kMinorUnits = piece_material_units[kBishop];
constexpr int kRookUnits = piece_material_units[kRook];
constexpr int kQueenUnits = piece_material_units[kQueen];

// Highest in the corners.
constexpr BySquare<int> centralization_table = [] {
  BySquare<int> table{};
  const auto from_centre = [](int line) { return std::max(3 - line, line - 4); };
  for (Square square = A1; square <= H8; ++square) {
    const int steps = from_centre(FileOf(square)) + from_centre(RankOf(square));
    table[square] = std::max(100, 80 + 20 * steps);
  }
  return table;
}();

// By whether the bishop is dark: highest in the two corners that it commands.
constexpr std::array<BySquare<int>, 2> bn_mate_table = [] {
  std::array<BySquare<int>, 2> table{};
  for (Square square = A1; square <= H8; ++square) {
    const int value = std::min(99, 30 + 10 * Difference(FileOf(square), RankOf(square)));
    table[0][square] = table[1][MirrorRank(square)] = value;
  }
  return table;
}();

bool HasDarkBishop(const Position& pos, Side side) {
  return (Bishops(pos, side) & dark_squares) != 0;
}

bool PiecesCanWin(const Position& pos, Side side) {
  const Side enemy = Enemy(side);
  const int units = PieceUnits(pos, side);
  const int enemy_units = PieceUnits(pos, enemy);
  if (units <= kMinorUnits) return false;
  if (units - enemy_units <= kMinorUnits && (King(pos, enemy) & inner_squares) != 0) return false;
  if (units != 2 * kMinorUnits) return true;
  // Of two minor pieces against one, only the bishops against a knight win.
  if (enemy_units == kMinorUnits) return Knights(pos, side) == 0 && Knights(pos, enemy) != 0;
  // Two knights cannot force mate on a bare king.
  return Bishops(pos, side) != 0 || Men(pos, enemy) != King(pos, enemy);
}

// Whether the side's one minor piece can drive the king from the corner of the pawn's file.
bool CommandsCorner(const Position& pos, Side side, Square corner) {
  if (Bishops(pos, side) == 0) return Knights(pos, side) != 0;
  const bool counts_as_dark = HasDarkBishop(pos, side) && !HasDarkBishop(pos, Enemy(side));
  return counts_as_dark == Contains(dark_squares, corner);
}

// Pawns on one rook file cannot win once the enemy king is in the corner. The tempo goes to the
// side that is to move in the game.
bool KingHoldsCorner(const Position& pos, Side side) {
  const int file = FileOf(LSB(Pawns(pos, side)));
  const bool one_rook_file =
      (file == kFileA || file == kFileH) && (Pawns(pos, side) & ~file_mask[file]) == 0;
  if (!one_rook_file || PieceUnits(pos, side) > kMinorUnits) return false;
  const Square corner = Relative(side, SquareAt(file, kRank8));
  if (CommandsCorner(pos, side, corner)) return false;
  const int tempo = shared_data.game_wtm == side ? 1 : 0;
  const int defender = Distance(pos.king_square[Enemy(side)], corner) - (1 - tempo);
  const int attacker = std::min(Distance(pos.king_square[side], corner),
                                Distance(LeadingPawn(pos, side, file), corner));
  return defender < 2 || defender < attacker - tempo;
}

// Rook and pawn against rook: the king must escort the pawn, and the enemy king be out of its way.
bool RookAndPawnCanWin(const Position& pos, Side side) {
  const Square pawn = LSB(Pawns(pos, side));
  const auto near_and_ahead = [&](Square king, int ranks) {
    return FileDistance(king, pawn) <= 1 && SeenBy(side, RankOf(king) - RankOf(pawn)) >= ranks;
  };
  return near_and_ahead(pos.king_square[side], 0) &&
         !near_and_ahead(pos.king_square[Enemy(side)], 1);
}

bool CanWin(const Position& pos, const MaterialEntry& material, Side side) {
  const Side enemy = Enemy(side);
  if (TotalPawns(pos, side) == 0) return !material.exchange_only && PiecesCanWin(pos, side);
  if (TotalPawns(pos, side) == 1) {
    // A piece gives itself up for the last pawn.
    if (PieceUnits(pos, side) == 0 && PieceUnits(pos, enemy) != 0) return false;
    if (PieceUnits(pos, side) == kRookUnits && PieceUnits(pos, enemy) == kRookUnits &&
        TotalPawns(pos, enemy) == 0) {
      return RookAndPawnCanWin(pos, side);
    }
  }
  return (Pawns(pos, side) & not_edge_files) != 0 || !KingHoldsCorner(pos, side);
}

}  // namespace

[[gnu::flatten]] WinningChances EvaluateWinningChances(const Position& pos,
                                                       const MaterialEntry& material) {
  return {CanWin(pos, material, kWhite), CanWin(pos, material, kBlack)};
}

int EvaluateMate(const Position& pos, Side side) {
  const Square loser = pos.king_square[Enemy(side)];
  if (PieceUnits(pos, Enemy(side)) == 0 && PieceUnits(pos, side) == 2 * kMinorUnits &&
      TotalBishops(pos, side) == 1) {
    return bn_mate_table[HasDarkBishop(pos, side) ? 1 : 0][loser];
  }
  return centralization_table[loser] -
         weights.king_king_tropism * (Distance(pos.king_square[side], loser) - 3);
}

int ScaleOppositeBishops(const Position& pos, int score) {
  const int units = PieceUnits(pos, kWhite);
  if (TotalBishops(pos, kWhite) != 1 || TotalBishops(pos, kBlack) != 1 || units >= kQueenUnits ||
      units != PieceUnits(pos, kBlack) ||
      HasDarkBishop(pos, kWhite) == HasDarkBishop(pos, kBlack)) {
    return score;
  }
  const int white_pawns = TotalPawns(pos, kWhite);
  const int black_pawns = TotalPawns(pos, kBlack);
  if (units == kMinorUnits &&
      (std::max(white_pawns, black_pawns) < 4 || Difference(white_pawns, black_pawns) <= 1)) {
    return score / 2;
  }
  return pos.material_evaluation + (score - pos.material_evaluation) / 2;
}

}  // namespace plovix
