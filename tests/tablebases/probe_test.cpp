/*
 * Checks the endgame table probe against three-man tables solved for the purpose and against
 * larger files made by hand. The helpers load a FEN into root_tree and return either the probe's
 * score, empty when there is no answer, or the line it prints. The Probe fixture writes and
 * registers compressed tables before each of its tests. The positions and options live in the
 * globals root_tree, wtm and shared_data, so a position must be set up before it is probed.
 */
#include "tablebases/probe.h"

#include <random>

#include <gmock/gmock.h>

#include "console/print.h"
#include "plovix/game_state.h"
#include "plovix/shared_data.h"
#include "position/make.h"
#include "position/movegen.h"
#include "position/setboard.h"
#include "support/positions.h"
#include "tablebases/table_directory.h"
#include "tables/three_men.h"

namespace plovix::test {
namespace {

std::optional<int> Score(int ply, Side side) {
  int score = 0;
  return EGTBProbe(root_tree, ply, side, score) ? std::optional(score) : std::nullopt;
}

std::optional<int> Score(const std::string& fen) {
  SetUpFen(fen);
  return Score(0, wtm);
}

std::string Line(const std::string& fen) {
  SetUpFen(fen);
  return OutputOf([] { EGTBPV(root_tree, wtm); });
}

class Probe : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteThreeManTables(tables.path(), TableFormat::kCompressed));
    tables.Register();
  }

  TableDirectory tables;
};

TEST_F(Probe, TheLongestMatesAreTheKnownOnes) {
  for (const auto& [table, moves] : {std::pair{"kqk", 10}, {"krk", 16}, {"kpk", 28}}) {
    const int row = TbRow(table);
    int longest = 0;
    for (uint64_t index = 0; index < EntriesOf(table, kWhiteToMove); ++index) {
      const int value = L_TbtProbeTable(row, kWhiteToMove, index);
      // A mate in n is stored as 127 - n, so a mate in 10 reads as ten below kTbNoAnswer.
      // Impossible entries hold 127 and come out as zero, which leaves longest alone.
      if (value > 0) longest = std::max(longest, kTbNoAnswer - value);
    }
    EXPECT_EQ(longest, moves) << table;
  }
}

// What the root's score must be, given those of the positions after its moves.
int ScoreFromMoves() {
  const MoveList moves = GenerateLegalMoves(root_tree, 0, wtm);
  if (moves.empty()) return InCheck(root_tree.pos, wtm) ? -kMate : 0;
  int best = -kMate;
  for (const MoveWord move : moves) {
    const TrialMove trial(root_tree, 0, move, wtm);
    // A position without an answer, such as bare kings after a capture, counts as a draw.
    best = std::max(best, -Score(TrialMove::kPlyAfter, Enemy(wtm)).value_or(0));
  }
  // The winner's score drops by two for each further move. If a move mates, the reply scores
  // -kMate, best is kMate and the result is kMate - 2. The loser's score is passed on unchanged.
  return best > 0 ? best - 2 : best;
}

TEST_F(Probe, EveryScoreFollowsFromTheMovesWithEitherColour) {
  std::mt19937 random(1);
  for (int sample = 0; sample < 5000; ++sample) {
    plovix::Setup setup{{}, {}, kSides[random() % 2]};
    for (const int code :
         {+kKing, -kKing, +PieceCode(kSides[random() % 2], kPieces[random() % 5])}) {
      // Squares may repeat, and then the later man replaces the earlier one. Samples rejected
      // below still count towards the 5000.
      setup.pos.board[random() % kSquares] = static_cast<int8_t>(code);
    }
    SetChessBitBoards(setup.pos, setup.state);
    if (InvalidPosition(setup.pos, setup.to_move, Report::kSilent)) continue;
    LoadSetup(root_tree, setup);
    wtm = setup.to_move;
    ASSERT_EQ(Score(0, wtm), ScoreFromMoves()) << FenText(setup, 1);
  }
}

TEST_F(Probe, DrawsHaveEachSidesScoreAndOtherMaterialHasNone) {
  // Black's score comes first and White's second, as the two probes of the same board show.
  shared_data.root_draw_score = {-7, 7};
  EXPECT_EQ(Score("k7/8/8/8/8/8/8/KB6 w"), 7);
  EXPECT_EQ(Score("k7/8/8/8/8/8/8/KB6 b"), -7);
  for (const char* fen : {"k7/8/8/8/8/8/8/K7 w", "k7/8/8/8/8/8/8/KBN5 w", "k7/8/8/8/8/8/PPPP4/K7 w",
                          "k7/pppppppp/8/8/8/8/8/K6Q w"}) {
    EXPECT_EQ(Score(fen), std::nullopt) << fen;
  }
}

TEST(ProbeOfLargerTables, FindsTheFileAndEntryForEitherColour) {
  const struct {
    const char* file;
    uint64_t index;
    const char* fen;
  } cases[] = {
      {"kqkr.nbb", 1205327, "6R1/1k6/8/8/2q5/8/4K3/8 w"},  // White has the rook
      {"krkr.nbw", 531028, "2k5/8/8/R7/8/8/5r2/7K b"},     // one file for both sides
      {"krpkp.nbw", 225771485, "8/7K/8/5Pp1/2k5/8/8/4R3 w - g6"},
      {"krpkp.nbw", 225771485, "4r3/8/8/2K5/5pP1/8/7k/8 b - g3"},
      {"kpkp.nbb", 1854475, "8/8/8/8/3K3k/3P4/4p3/8 w"},  // always read with the colours exchanged
  };
  for (const auto& [file, index, fen] : cases) {
    const TableDirectory tables;
    const std::string name = file;
    const TbSide side = name.ends_with('w') ? kWhiteToMove : kBlackToMove;
    tables.PutEmpty(name, EntriesOf(name.substr(0, name.find('.')), side));
    // The rest of the file is zeros, so only a probe that reads exactly this entry finds a win.
    // 126 is 127 - 1, a mate in one.
    tables.Patch(name, index, {126});
    tables.Register();
    EXPECT_EQ(Score(fen), kMateInOne) << fen;
  }
}

TEST_F(Probe, PrintsTheLine) {
  // In the second and third cases a queen would give stalemate, so the line has to promote to a
  // rook. The rook ending appears with and without a castling right, and with one no line is
  // printed.
  const std::pair<std::string, std::string> cases[] = {
      {"k7/8/1K6/8/8/8/8/7R w", "1. Rh8#\n"},
      {"8/k1P5/2K5/8/8/8/8/8 w", "1. c8=R! Ka6 2. Ra8#\n"},
      {"8/8/8/8/8/2k5/K1p5/8 b", "1. ... c1=R! 2. Ka3 Ra1#\n"},
      {"k7/2Q5/1K6/8/8/8/8/8 b", "1. ...\n"},
      {"8/8/8/8/8/8/kQ6/7K b",
       "1. ... Kxb2 2. Kh2 Ka1 3. Kh3 Kb1 4. Kh4 Ka1 5. Kh5 Kb1 6. Kh6 Ka1\n"
       "7. Kh7 Kb1 8. Kh8 Ka1 9. Kg8 Kb1 10. Kh8\n"},
      {"8/8/8/8/4k3/8/8/R3K3 w",
       "1. Ra5! Kd4 2. Kd2! Kc4 3. Ke3! Kb4! 4. Rh5 Kc4! 5. Rg5 Kb3 6. Rg4\n"
       "Kc2 7. Rc4+! Kb1 8. Rc3 Ka1 9. Rc2 Kb1 10. Kd3 Ka1 11. Kc4 Kb1 12.\n"
       "Kb3! Ka1 13. Rc1#\n"},
      {"8/8/8/8/4k3/8/8/R3K3 w Q", ""},
      {"r3k3/8/8/8/4K3/8/8/8 w q", ""},
      {"k7/8/8/8/8/8/8/KBN5 w", ""},
  };
  for (const auto& [fen, line] : cases) EXPECT_EQ(Line(fen), line) << fen;

  // This has to follow the loop, whose expected lines contain move numbers.
  shared_data.display_options &= ~kMoveNumbers;
  EXPECT_EQ(Line("8/k1P5/2K5/8/8/8/8/8 w"), " c8=R! Ka6 Ra8#\n");
}

}  // namespace
}  // namespace plovix::test
