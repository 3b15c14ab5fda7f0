/*
 * Checks precomputed position tables against values small enough to work out by hand, and the
 * slider attack lookups against a plain walk along the rays. Sets of files are written as strings
 * of file letters and turned into the bit sets that index the pawn tables. The key test differs
 * from the others: it reads the shared root_tree and then moves on it, so its steps depend on
 * their order.
 */
#include <random>

#include <gtest/gtest.h>

#include "plovix/search_tree.h"
#include "position/attacks.h"
#include "position/keys.h"
#include "position/masks.h"
#include "support/positions.h"

namespace plovix::test {
namespace {

constexpr FileSet Files(std::string_view names) {
  // The a-file is bit 0, so "acdh" becomes 1 + 4 + 8 + 128 = 141, and an empty string gives the
  // empty set.
  FileSet set = 0;
  for (const char name : names) set |= 1 << (name - 'a');
  return set;
}

TEST(Bitboards, ScansOfTheEmptySet) {
  EXPECT_EQ(LSB(0), 64);
  EXPECT_EQ(MSB(0), 16);
  EXPECT_EQ(MSB(SetOf(A1, H8)), H8);
}

TEST(Magic, EveryOccupancyGivesTheAttacksOfARayWalk) {
  std::mt19937_64 random(1);
  for (const Piece slider : {kBishop, kRook}) {
    for (Square from = A1; from <= H8; ++from) {
      const Bitboard mask = BlockerMask(slider, from);
      Bitboard blockers = 0;
      do {
        // Random pieces outside the mask must not change the lookup. The fixed seed brings a
        // failing case back on the next run.
        const Bitboard occupied = blockers | (random() & ~mask);
        ASSERT_EQ(slider == kBishop ? BishopAttacks(from, occupied) : RookAttacks(from, occupied),
                  WalkRays(slider, from, occupied));
        // Steps to the next subset of the mask. For the mask 101 in binary the values run 000,
        // 001, 100, 101 and then 000 again, so the end can only be tested after the first pass.
        blockers = (blockers - mask) & mask;
      } while (blockers != 0);
    }
  }
}

TEST(Masks, PawnGeometry) {
  EXPECT_EQ(passed_pawn_mask[kWhite][A6], SetOf(A7, A8, B7, B8));
  EXPECT_EQ(rear_adjacent_mask[kWhite][A3], SetOf(B1, B2));
  EXPECT_EQ(flank_right_mask[kBlack][kFileG], SetOf(H2, H3));
  EXPECT_EQ(flank_left_mask[kWhite][kFileC], SetOf(A6, A7, B6, B7));
  EXPECT_EQ(pawn_race_square[kWhite][kWhite][D4], ~Bitboard{0} << A4);
  EXPECT_EQ(pawn_race_square[kWhite][kBlack][D4], ~Bitboard{0} << A3);
  // From a2 the zone is that of a pawn on a3, since the double step saves a move: rank 3 upwards,
  // and the files a to f.
  EXPECT_EQ(pawn_race_square[kWhite][kWhite][A2],
            ~Bitboard{0} << A3 & ~file_mask[kFileG] & ~file_mask[kFileH]);
}

TEST(Masks, FileSets) {
  EXPECT_EQ(pawn_island_count[Files("acdh")], 3);
  EXPECT_EQ(file_spread_table[Files("b")], 0);
  EXPECT_EQ(file_spread_table[Files("ah")], 6);
  EXPECT_EQ(pawn_file_set_tables[kOutside][Files("a")][Files("h")], 1);
  EXPECT_EQ(pawn_file_set_tables[kOutside][Files("ah")][Files("de")], 2);
  EXPECT_EQ(pawn_file_set_tables[kOutside][Files("e")][Files("d")], 0);
  EXPECT_EQ(pawn_file_set_tables[kReaching][Files("a")][Files("a")], 1);
  EXPECT_EQ(pawn_file_set_tables[kReaching][Files("")][Files("")], 0);
}

TEST(Keys, HaveTheValuesThatBookFilesDependOn) {
  EXPECT_EQ(zobrist_piece[kWhite][kPawn][A1], 0x4890d6a4039b11bfU);
  EXPECT_EQ(zobrist_piece[kBlack][kPawn][A1], 0xa7e3a10437539b8aU);
  EXPECT_EQ(zobrist_castle[kBlack][kKingSide], 0xc7bedab779d5361bU);
  EXPECT_EQ(zobrist_castle[kWhite][kQueenSide], 0xa92c541efa336c6cU);
  EXPECT_EQ(book_side_keys[kBlack], 0xf09e5efd02768135U);
  EXPECT_EQ(book_side_keys[kWhite], 0x8fdc91ee2d536ce9U);
  EXPECT_EQ(root_tree.pos.hash_key, 0xa2d19e4cee45ca9eU);
  EXPECT_EQ(root_tree.pos.pawn_hash_key, 0x4c554e226a2efc24U);
  Play("e4");
  EXPECT_EQ(root_tree.pos.hash_key, 0x256678b0cd4c98e4U);
  SetUpFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w");
  EXPECT_EQ(root_tree.pos.hash_key, 0xa2833d0dbbad46c5U);
}

}  // namespace
}  // namespace plovix::test
