/*
 * Finds the draws that can be claimed after a move, prints each claim for the user, and collects
 * the matching protocol lines for the caller. Checkmate is ruled out first. Repetition is tried
 * only if the fifty-move rule does not apply, but material is judged separately, so one call can
 * make two claims.
 */
#include "frontend/claims.h"

#include <algorithm>
#include <span>

#include "console/print.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"
#include "position/masks.h"
#include "position/movegen.h"

namespace plovix {
namespace {

bool IsThirdOccurrence(const SearchTree& tree, Side to_move) {
  // Two earlier entries with this key, plus the position now on the board, make three.
  const auto earlier =
      std::span(tree.repetition_list[to_move]).first(tree.repetition_index[to_move]);
  return std::ranges::count(earlier, tree.pos.hash_key) == 2;
}

// Neither side can force a mate.
bool InsufficientMaterial(const Position& pos) {
  const auto minors_only = [&](Side side) {
    return Rooks(pos, side) == 0 && PieceUnits(pos, side) <= kTwoMinors;
  };
  if (AllPawns(pos) != 0 || !minors_only(kWhite) || !minors_only(kBlack)) return false;
  // Two minors are 6 units, so the first test holds when neither side has more than a single
  // minor.
  return std::max(PieceUnits(pos, kWhite), PieceUnits(pos, kBlack)) < kTwoMinors ||
         AheadWithTwoKnights(pos);
}

// Neither side can mate even with the other's help, which is what an interface asks for.
bool NoMateIsPossible(const Position& pos) {
  const Bitboard pieces = Occupied(pos) & ~King(pos, kWhite) & ~King(pos, kBlack);
  const Bitboard bishops = Bishops(pos, kWhite) | Bishops(pos, kBlack);
  // The masks leave a set of bishops unchanged only if all stand on one colour. A knight, or
  // bishops on both colours, fails both comparisons.
  return PopCnt(pieces) <= 1 || pieces == (bishops & dark_squares) ||
         pieces == (bishops & ~dark_squares);
}

}  // namespace

bool AheadWithTwoKnights(const Position& pos) {
  return std::ranges::any_of(kSides, [&](Side side) {
    return PieceUnits(pos, side) == kTwoMinors && Bishops(pos, side) == 0 &&
           SeenBy(side, pos.material_evaluation) > 0;
  });
}

DrawClaims ClaimDraws(const SearchTree& tree, int ply, Side mover, const char* occasion) {
  DrawClaims claims;
  if (IsCheckmate(tree, ply, Enemy(mover))) return claims;
  const auto claim = [&](const char* ground, const char* interface_line) {
    Reverse();
    Print(kGeneral, "I claim a draw %s%s.", ground, occasion);
    Normal();
    Print(kGeneral, "\n");
    if (xboard_mode) claims.interface_lines += interface_line;
  };
  claims.by_rule = true;
  if (FiftyMovesPassed(tree.ply_state[ply])) {
    claim("by the 50 move rule", "1/2-1/2 {Drawn by 50-move rule}\n");
  } else if (IsThirdOccurrence(tree, Enemy(mover))) {
    claim("by 3-fold repetition", "1/2-1/2 {Drawn by 3-fold repetition}\n");
  } else {
    claims.by_rule = false;
  }
  if (last_move_value == shared_data.root_draw_score[mover] && InsufficientMaterial(tree.pos)) {
    // Knight against knight cannot be forced but can be mated with help, so the interface gets an
    // offer there and not a result.
    claim("due to insufficient material",
          NoMateIsPossible(tree.pos) ? "1/2-1/2 {Insufficient material}\n" : "offer draw\n");
  }
  return claims;
}

}  // namespace plovix
