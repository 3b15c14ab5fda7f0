/*
 * Checks the numbering of tablebase positions in three ways: the size of each range against the
 * catalogue, chosen positions against fixed indices, and random legal positions against one
 * another. Positions come from FEN text or from a Wanderer, and IndexOf passes them on to TbIndex.
 * Each test calls InitializeIndexTables before it asks for an index, so none depends on another
 * having run.
 */
#include "tablebases/index.h"

#include <algorithm>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "position/attacks.h"
#include "position/fen.h"

namespace plovix::test {
namespace {

// A Setup marks the lack of an en passant square with 0, which no such square can be, while
// TbIndex expects kNoEnPassant.
uint64_t IndexOf(int row, const Setup& setup) {
  return TbIndex(row, setup.to_move == kWhite ? kWhiteToMove : kBlackToMove,
                 SquareListOf(setup.pos, kWhite), SquareListOf(setup.pos, kBlack),
                 setup.state.enpassant != 0 ? setup.state.enpassant : kNoEnPassant, false);
}

TEST(Index, RangesAreThoseOfTheFiles) {
  InitializeIndexTables();
  int shortened = 0;
  for (int row = 1; row < kTbRows; ++row) {
    for (const TbSide side : kTbSides) {
      const uint64_t range = TbIndexRange(row, side);
      // The numbers are unsigned, so a file with more entries than the range would wrap round to a
      // huge difference and fail the check below. For kqk, with a range of 25635, fewer than 25
      // may be left out.
      const uint64_t left_out = range - tb_catalogue[row].entries[side];
      EXPECT_LT(left_out, range / 1000) << tb_catalogue[row].name;
      shortened += left_out != 0 ? 1 : 0;
    }
  }
  // This counts tables for one side to move, so a table can add two.
  EXPECT_EQ(shortened, 177);
  for (const auto& [name, range] : std::map<std::string, uint64_t>{{"krk", 27036},
                                                                   {"kqk", 25635},
                                                                   {"kbnk", 1550621},
                                                                   {"kqqqk", 12489057},
                                                                   {"kbnkq", 93037260},
                                                                   {"kbnkbn", 5489198340},
                                                                   {"kppkpp", 1917741813}}) {
    EXPECT_EQ(TbIndexRange(TbRow(name), kWhiteToMove), range) << name;
  }
}

TEST(Index, GivesTheNumbersThatTheFilesUse) {
  InitializeIndexTables();
  // An en passant field names the square that was passed over: in the first such case White's pawn
  // has gone to c4, and Black's on b4 may take it on c3.
  const struct {
    const char* table;
    const char* fen;
    uint64_t index;
  } cases[] = {
      // The seven losses that are too long for their table.
      {"kppkp", "8/8/8/1p6/4P3/2K1P3/k7/8 b", 67775659},
      {"kppkp", "8/8/8/1p6/4P3/4P3/1k6/3K4 b", 71071628},
      {"kppkp", "8/8/8/1p6/4P3/1k1KP3/8/8 b", 59592489},
      {"kppkp", "8/8/1p6/8/4P3/k2KP3/8/8 b", 56858640},
      {"kppkp", "8/1p6/8/8/4P3/k2KP3/8/8 b", 56849992},
      {"kppkp", "8/8/1p6/8/4P3/k1K1P3/8/8 b", 56811076},
      {"kppkp", "8/1p6/8/8/4P3/k1K1P3/8/8 b", 56802428},
      // The order of the digits.
      {"krbbk", "8/2B5/4B2k/K7/8/6R1/8/8 w", 20060297},
      {"kbpk", "8/1P3k2/8/8/5B2/8/8/3K4 b", 1136821},
      {"kbbnk", "1k6/8/8/8/8/7N/2B5/6KB b", 10210702},
      {"kbnnk", "8/8/8/2B1N3/k6K/8/8/6N1 b", 22954759},
      {"kbnpk", "8/8/6k1/8/2N5/1P6/5B2/1K6 b", 97118666},
      {"kbnkbn", "8/BK1N4/8/8/8/8/n1k5/4b3 b", 3274690321},
      {"krpkbn", "4n3/1k5b/8/8/2K5/8/2P2R2/8 w", 7797695875},
      {"kbnknp", "8/1K6/8/8/2n5/3k3N/2p5/1B6 w", 13571020604},
      {"kbnknp", "8/4p3/8/8/8/k1Kn1N2/8/4B3 b", 10598658406},
      {"knpknp", "8/4N3/4p3/7K/6n1/3P2k1/8/8 b", 8617124533},
      {"kbbnkn", "5Bn1/8/K4N2/8/6B1/8/3k4/8 b", 1984807185},
      {"kbbnkp", "4B3/8/7N/8/8/k5p1/8/1B5K b", 5768715426},
      {"kqrpkn", "8/2RK4/8/3Q4/2P5/7n/8/1k6 b", 1011116850},
      // The other ways of grouping the men and of ordering the plain ones.
      {"knk", "1K1N4/8/8/8/k7/8/8/8 b", 9825},
      {"kpk", "4k3/8/P7/8/8/7K/8/8 b", 9930},
      {"kqkp", "1k6/8/8/8/3p4/7K/4Q3/8 w", 1364756},
      {"knkp", "8/8/6p1/8/8/2K5/3N4/5k2 b", 4783082},
      {"knnk", "1N6/2K5/8/8/8/4N3/8/1k6 b", 147111},
      {"kppk", "8/8/8/8/k7/8/K1PP4/8 b", 1000884},
      {"krrkq", "q2R4/8/1k6/8/6K1/8/8/3R4 b", 28363598},
      {"kppkn", "7n/8/1P6/5k2/1K6/6P1/8/8 b", 66994888},
      {"kpppk", "8/2P5/8/3k1P2/8/8/5P2/K7 b", 14078074},
      {"kqqqk", "8/4K3/Q7/Q7/5k2/8/2Q5/8 w", 8549827},
      {"kqrbkn", "3R2B1/8/8/8/n7/6k1/8/1K5Q w", 552795683},
      {"kqqpkr", "8/2K2Q2/8/2k3r1/3Q4/8/P7/8 b", 5258232096},
      // En passant.
      {"kpkp", "8/K7/8/5k2/1pP5/8/8/8 b - c3", 3853081},
      {"kppkp", "8/1k6/8/K3PpP1/8/8/8/8 w - f6", 83690005},
      {"krpkp", "3k4/8/4R3/3K1pP1/8/8/8/8 w - f6", 225561363},
      {"krpkp", "8/8/6R1/8/2K2pP1/8/k7/8 b - g3", 230499300},
      {"kppkpp", "6k1/8/8/4PpP1/7p/5K2/8/8 w - f6", 1886284283},
      {"kppkpp", "8/8/8/p7/4pP1P/7K/8/5k2 b - f3", 1915743217},
      {"krpkpp", "8/1p3k2/8/3K4/4Pp1R/8/8/8 b - e3", 4955917019},
      {"kpppkp", "8/8/1P3K2/6pP/8/1P4k1/8/8 w - g6", 1189419677},
      {"kbnpkp", "6B1/7k/4N3/8/4pP2/6K1/8/8 b - f3", 13650521496},
      {"knpknp", "n7/8/8/8/2pP4/2k5/4K3/5N2 b - d3", 12948741150},
      {"kbppkp", "8/8/2K5/P2pPB2/8/8/1k6/8 w - d6", 4949066683},
      {"kqnpkp", "8/8/7k/8/PpK4Q/8/8/1N6 b - a3", 13640731993},
  };
  for (const auto& [table, fen, index] : cases) {
    const auto setup = ParseFen(ReadParse(fen), Report::kErrors);
    // Stops the test before an empty result is dereferenced.
    ASSERT_TRUE(setup) << fen;
    EXPECT_EQ(IndexOf(TbRow(table), *setup), index) << fen;
  }
}

// Makes legal positions of one table. Each differs from the last in a single man, so that a fault
// in the numbering of that man makes indices meet.
class Wanderer {
 public:
  Wanderer(int row, Side mover, bool en_passant) : mover_(mover), en_passant_(en_passant) {
    for (const Side side : kSides) {
      const ByPiece<uint8_t> counts = tb_catalogue[row].Counts(side);
      for (const Piece piece : kPieces) {
        // The king is put in as one man whatever the counts say. The square A1 is a mere filler
        // until the loop below draws real ones.
        const int count = piece == kKing ? 1 : counts[piece];
        men_.insert(men_.end(), count, {PieceCode(side, piece), A1});
      }
    }
    // All men are drawn anew until Build accepts, so that Next can start from a legal position.
    do {
      for (Man& man : men_) man.square = RandomSquare();
    } while (!Build());
  }

  // The reference is to setup_, which the next call overwrites, so a caller that keeps a position
  // must copy it.
  const Setup& Next() {
    const std::vector<Man> before = men_;
    do {
      // Undoes a refused try, including the pawns that Build may have shifted, so that changes do
      // not pile up from try to try.
      men_ = before;
      men_[random_() % men_.size()].square = RandomSquare();
    } while (!Build());
    return setup_;
  }

 private:
  struct Man {
    int8_t code;
    Square square;
  };

  Square RandomSquare() { return static_cast<Square>(random_() % kSquares); }

  // The side must have a pawn, or the end of the list would be dereferenced. The test asks for en
  // passant just where both sides have one.
  Man& FirstPawn(Side side) { return *std::ranges::find(men_, PieceCode(side, kPawn), &Man::code); }

  // Puts men_ on an empty board and tells whether the position can be used: no two men on a
  // square, no pawn on the first or last rank, and the side that has just moved not in check. The
  // side to move may be in check. With en passant it first moves two pawns in men_ itself to where
  // the capture is possible.
  bool Build() {
    setup_ = {{}, {}, mover_};
    Bitboard taken = 0;
    if (en_passant_) {
      Square& capturer = FirstPawn(mover_).square;
      capturer = SquareAt(FileOf(capturer), RelativeRank(mover_, kRank5));
      Square& victim = FirstPawn(Enemy(mover_)).square;
      // The victim goes beside the capturer, on the side that its random square happens to choose.
      // With White's capturer on e5 and a victim drawn on b3, it lands on d5, with d6 as the en
      // passant square.
      victim = victim < capturer ? capturer - 1 : capturer + 1;
      // From a5 one step down is h4, on another rank, so a pawn that would leave the board's edge
      // is refused.
      if (RankOf(victim) != RankOf(capturer)) return false;
      setup_.state.enpassant = victim + Forward(mover_);
      // The victim has just made a double step, so both the square it passed and the one it came
      // from must be empty: d6 and d7 in that example.
      taken = SetOf(victim + Forward(mover_), victim + 2 * Forward(mover_));
    }
    for (const Man& man : men_) {
      if (Contains(taken, man.square)) return false;
      taken |= SquareBit(man.square);
      setup_.pos.board[man.square] = man.code;
    }
    // Just the board has been filled so far, and the checks below need the bitboards made from it.
    SetChessBitBoards(setup_.pos, setup_.state);
    return (AllPawns(setup_.pos) & (rank_mask[kRank1] | rank_mask[kRank8])) == 0 &&
           !InCheck(setup_.pos, Enemy(mover_));
  }

  // All Wanderers share one generator, so its sequence goes on from table to table, while the
  // fixed seed makes a failure repeatable.
  static inline std::mt19937 random_{1};
  Side mover_;
  bool en_passant_;
  std::vector<Man> men_;
  Setup setup_{};
};

// The bits of `steps` mirror the files, mirror the ranks and exchange the two.
Board Reflected(const Board& board, int steps) {
  Board image{};
  for (Square square = A1; square <= H8; ++square) {
    // Exclusive or with 7 turns the file round and with 56 the rank: e2, square 12, becomes d2,
    // square 11, or e7, square 52. Bit 4 then swaps file and rank, which takes d2 to b4.
    const Square to = square ^ (steps & 1 ? 7 : 0) ^ (steps & 2 ? 56 : 0);
    image[steps & 4 ? SquareAt(RankOf(to), FileOf(to)) : to] = board[square];
  }
  return image;
}

bool AreImages(const Setup& a, const Setup& b) {
  // Pawns have a direction, so with them just the position itself and its left-to-right mirror
  // count as the same. Without them all eight reflections do.
  for (int steps = 0; steps < (AllPawns(a.pos) != 0 ? 2 : 8); ++steps) {
    // En passant needs pawns, so steps is 0 or 1 here and the square is kept or mirrored by files.
    const int en_passant = a.state.enpassant == 0 ? 0 : a.state.enpassant ^ (steps * 7);
    if (Reflected(a.pos.board, steps) == b.pos.board && en_passant == b.state.enpassant) {
      return true;
    }
  }
  return false;
}

TEST(Index, LegalPositionsLieInTheFileAndShareEntriesOnlyWithTheirImages) {
  constexpr int kSamples = 300;
  InitializeIndexTables();
  for (int row = 1; row < kTbRows; ++row) {
    const TbDescriptor& table = tb_catalogue[row];
    const bool opposing_pawns = table.Counts(kWhite)[kPawn] * table.Counts(kBlack)[kPawn] > 0;
    for (const TbSide side : kTbSides) {
      // Both rounds below share this map, so an en passant position may not meet the index of an
      // ordinary one either. The type is qualified because testing::Test has a member named Setup,
      // which would be found first.
      std::map<uint64_t, plovix::Setup> seen;
      // The second round runs when both sides have a pawn.
      for (int en_passant = 0; en_passant <= opposing_pawns; ++en_passant) {
        Wanderer wanderer(row, side == kWhiteToMove ? kWhite : kBlack, en_passant != 0);
        for (int sample = 0; sample < kSamples; ++sample) {
          const plovix::Setup& setup = wanderer.Next();
          const uint64_t index = IndexOf(row, setup);
          // The bound is the file's entry count, not the wider range, so no legal sample may fall
          // into the part left out.
          ASSERT_LT(index, table.entries[side]) << FenText(setup, 1);
          // The first position with an index stays in the map, and later ones are compared with
          // it.
          const auto [first, is_new] = seen.try_emplace(index, setup);
          ASSERT_TRUE(is_new || AreImages(first->second, setup))
              << FenText(first->second, 1) << " and " << FenText(setup, 1);
        }
      }
    }
  }
}

}  // namespace
}  // namespace plovix::test
