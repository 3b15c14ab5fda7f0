/*
 * Derives a MaterialEntry from the numbers of men, wherever they stand, so one entry serves every
 * position with the same counts. BuildMaterialEntry runs the helpers and stores their results
 * under the material key; ProbeMaterial then returns the entry until another key takes its place.
 * The dynamic correction is Black's subtracted from White's, while the margins pool both sides'
 * men.
 */
#include "evaluation/material.h"

#include <algorithm>

namespace plovix {
namespace {

constexpr int kEndgameUnits = 15;
constexpr int kAlwaysWinnableUnits = 13;

int Minors(const Position& pos, Side side) {
  return TotalKnights(pos, side) + TotalBishops(pos, side);
}

// A queen counts as two rooks.
int Majors(const Position& pos, Side side) {
  return TotalRooks(pos, side) + 2 * TotalQueens(pos, side);
}

int OfBothSides(const Position& pos, Piece piece) {
  return pos.piece_count[kWhite][piece] + pos.piece_count[kBlack][piece];
}

// Knights and queens like a crowded board, rooks an empty one.
int EvaluateMaterialDynamic(const Position& pos, Side side) {
  const int pawns = OfBothSides(pos, kPawn);
  // Each rook gains 32 with no pawns left, 12 with ten and 0 with all sixteen.
  int score = TotalRooks(pos, side) * (32 - 2 * pawns);
  // The deduction covers the knights together: with ten pawns a single knight gains 4, but two
  // lose 7.
  if (TotalKnights(pos, side) > 0) score += 2 * pawns - (TotalKnights(pos, side) == 1 ? 16 : 27);
  if (TotalBishops(pos, side) > 1) score += 13;
  if (TotalQueens(pos, side) > 0) score += pawns + Minors(pos, kWhite) + Minors(pos, kBlack);
  return score;
}

// Pawns seldom make up for a piece, though they may for the exchange.
int TradeWinner(const Position& pos) {
  const int lead = PieceUnits(pos, kWhite) - PieceUnits(pos, kBlack);
  const bool even_trades =
      Majors(pos, kWhite) == Majors(pos, kBlack) && Minors(pos, kWhite) == Minors(pos, kBlack);
  return even_trades || lead == 2 || lead == -2 ? 0 : std::clamp(lead, -1, 1);
}

bool IsExchangeOnly(const Position& pos) {
  const int major_lead = Majors(pos, kWhite) - Majors(pos, kBlack);
  // The signs must agree too: a rook for a knight passes as 1 and 1, a queen for two bishops as 2
  // and 2.
  return major_lead != 0 && major_lead == Minors(pos, kBlack) - Minors(pos, kWhite);
}

bool CanAttackKing(const Position& pos, Side side) {
  return (TotalQueens(pos, side) > 0 && PieceUnits(pos, side) > 13) ||
         (TotalRooks(pos, side) > 1 && PieceUnits(pos, side) > 15);
}

int PieceMargin(const Position& pos) {
  return 300 + 8 * OfBothSides(pos, kQueen) +
         4 * (OfBothSides(pos, kKnight) + OfBothSides(pos, kBishop) + OfBothSides(pos, kRook));
}

int MobilityMargin(const Position& pos) {
  const int margin = 12 + 16 * (OfBothSides(pos, kBishop) + OfBothSides(pos, kRook));
  if (TotalBishops(pos, kWhite) < 2 && TotalBishops(pos, kBlack) < 2) return margin;
  // Two bishops each add 32, but a pair against fewer adds 64, as only one side then collects the
  // pair bonus.
  return margin + (TotalBishops(pos, kWhite) == TotalBishops(pos, kBlack) ? 32 : 64);
}

}  // namespace

const MaterialEntry& BuildMaterialEntry(const Position& pos, MaterialEntry& entry) {
  // eval_flag goes by the weaker side, so a bare king against a full army already counts as an
  // ending; may_be_drawn goes by the stronger, so both must be below 13.
  const auto [weaker, stronger] = std::minmax(pos.piece_units[kWhite], pos.piece_units[kBlack]);
  const int units = weaker + stronger;
  entry = {
      .key = MaterialKey(pos),
      .correction = EvaluateMaterialDynamic(pos, kWhite) - EvaluateMaterialDynamic(pos, kBlack),
      .piece_margin = static_cast<int16_t>(PieceMargin(pos)),
      .mobility_margin = static_cast<int16_t>(MobilityMargin(pos)),
      .protected_scale = static_cast<int16_t>(310 - 5 * units),
      .passed_scale = static_cast<int16_t>(62 - std::min(units, 42)),
      .development_scale = static_cast<int16_t>(std::min(units, 62)),
      .trade_winner = static_cast<int8_t>(TradeWinner(pos)),
      .eval_flag = weaker < kEndgameUnits,
      .eval_side_flags = {CanAttackKing(pos, kBlack), CanAttackKing(pos, kWhite)},
      .may_be_drawn = stronger < kAlwaysWinnableUnits,
      .side_without_pieces = weaker == 0,
      .exchange_only = IsExchangeOnly(pos),
  };
  return entry;
}

}  // namespace plovix
