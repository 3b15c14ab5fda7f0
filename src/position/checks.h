// Telling without making a move whether it is legal and whether it gives check. What that takes is
// worked out once for all the moves of a position.
#pragma once

#include "plovix/search_tree.h"
#include "position/attacks.h"
#include "position/movegen.h"

namespace plovix {

template <Side side>
class CheckMap {
 public:
  [[gnu::always_inline]] CheckMap(const Position& pos, PlyState state) {
    constexpr Side kEnemy = Enemy(side);
    const Square king = pos.king_square[kEnemy];
    const Bitboard diagonals = BishopAttacks(king, Occupied(pos));
    const Bitboard lines = RookAttacks(king, Occupied(pos));
    checking_squares_ = {0,
                         pawn_attack_table[kEnemy][king],
                         knight_attack_table[king],
                         diagonals,
                         lines,
                         diagonals | lines,
                         0};
    const Bitboard en_passant =
        state.enpassant != 0 ? pawn_attack_table[kEnemy][state.enpassant] & Pawns(pos, side) : 0;
    may_expose_king_ = PinnedOnKing(pos, side) | King(pos, side) | en_passant;
    may_check_indirectly_ = PinnedOnKing(pos, kEnemy) | en_passant |
                            (Pawns(pos, side) & rank_mask[RelativeRank(side, kRank7)]) |
                            (state.castle[side] > 0 ? King(pos, side) : 0);
  }

  // These two are for a move of the generators, when the side is not in check.
  bool MayExposeKing(MoveWord move) const { return Contains(may_expose_king_, From(move)); }

  [[gnu::always_inline]] bool IsLegal(SearchTree& tree, int ply, MoveWord move) const {
    if (!MayExposeKing(move)) return true;
    if (Mover(move) == kKing) return !Attacked(tree.pos, To(move), Enemy(side));
    const Square king = tree.pos.king_square[side];
    if (Mover(move) == kPawn) return plovix::IsLegal(tree, ply, side, move);
    return direction_table[king][From(move)] == direction_table[king][To(move)];
  }

  [[gnu::always_inline]] bool GivesCheck(SearchTree& tree, int ply, MoveWord move) const {
    if (Contains(may_check_indirectly_, From(move)))
      return plovix::GivesCheck(tree, ply, side, move);
    return Contains(checking_squares_[Mover(move)], To(move));
  }

 private:
  ByPiece<Bitboard> checking_squares_;
  Bitboard may_expose_king_;
  Bitboard may_check_indirectly_;  // by discovery, promotion or castling
};

}  // namespace plovix
