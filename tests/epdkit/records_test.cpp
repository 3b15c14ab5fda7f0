/*
 * Checks the EPD library from single records up to whole files and PGN export. The file tests
 * write their records to "in", pass them through one operation and compare both the result code
 * and the text in "out". The record tests need no files: they decode a line and look at what is
 * refused, or at what is derived from it.
 */
#include <filesystem>

#include <gmock/gmock.h>

#include "epdkit/files.h"
#include "epdkit/game.h"
#include "epdkit/moves.h"
#include "epdkit/score.h"
#include "support/positions.h"
#include "support/scratch.h"

namespace plovix::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

const std::string kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
const std::string kTwoMates = "7k/8/6K1/8/8/8/8/RR6 w - -";
const std::string kNoKings = "8/8/8/8/8/8/8/8 w - -";

class EpdFiles : public testing::Test {
 protected:
  std::string Input(const std::string& lines) { return directory.Put("in", lines + "\n"); }
  static File Open(const std::string& path) { return File::Open(path, "r"); }
  std::string Output() { return directory.Get("out"); }

  ScratchDirectory directory;
  // Must stay below the directory, which has to be constructed before its path is asked for.
  std::string out = directory.PathOf("out");
};

TEST(EpdRecord, RefusesWhatIsNotEpd) {
  // Each line has a flaw of its own, such as a rank of seven or nine squares, a repeated castling
  // right or an open quote. Missing kings are not the flaw, as the normalizing test accepts such a
  // board.
  const std::string lines[] = {
      "",
      "!touch x bm e4;",
      "8/8/8/8/8/8/8 w - -",
      "8/8/8/8/8/8/8//8 w - -",
      "8/8/8/8/8/8/8/7 w - -",
      "8/8/8/8/8/8/8/8K w - -",
      "8/8/8/8/8/8/8/7X w - -",
      "8/8/8/8/8/8/8/8 white - -",
      "8/8/8/8/8/8/8/8 w KK -",
      "8/8/8/8/8/8/8/8 w - e4",
      "8/8/8/8/8/8/8/8 w -",
      kStart + " 0 1",
      kStart + " id \"open;",
  };
  for (const std::string& line : lines) EXPECT_FALSE(EPDDecode(line)) << line;
}

// The moves of bm are sorted, while those of pv keep their order, because there the order is the
// line of play. Blanks inside quotes stay as they are.
TEST_F(EpdFiles, NormalizingOrdersEverythingButVariationsAndIsStable) {
  const std::string normal =
      "r3k2r/8/8/8/4P3/8/8/R3K2R b KQq e3 bm Kd7 Ra7; c0 \"a;  b\" \"\"; noop; pv Ra7 Kd1;\n" +
      kNoKings + "\n";
  Input(" r3k2r/8/8/8/4P3/8/8/R3K2R\tb qQK e3  pv Ra7 Kd1 ;noop;;c0 \"a;  b\"\"\"; bm Ra7 Kd7\r\n" +
        kNoKings);
  EXPECT_EQ(EPDNormalizeFile(Open(directory.PathOf("in")), out), FileResult::kDone);
  EXPECT_EQ(Output(), normal);
  EXPECT_EQ(EPDNormalizeFile(Open(out), directory.PathOf("again")), FileResult::kDone);
  EXPECT_EQ(directory.Get("again"), normal);
}

TEST_F(EpdFiles, RepairSpellsSanWhateverTheEnginePrints) {
  long_output = true;
  // Moves of a variation are read one after the other, each in the position the last one left: the
  // en passant capture exists only after d5. The c0 text looks like a move but is a comment and
  // stays. In the second record Black cannot answer e4 with e4, so it fails and is not written.
  const std::string in =
      Input(kStart + " am g1-f3 Nxc3+; c0 e2e4; sm e2e4; sv e4 a7a6 e5 d5 e5:d6e.p. Qd6 f1b5;\n" +
            kStart + " pv e4 e4;");
  EXPECT_EQ(EPDRepairFile(Open(in), out), FileResult::kFailed);
  EXPECT_EQ(Output(), kStart + " am Nf3 Nc3; c0 e2e4; sm e4; sv e4 a6 e5 d5 exd6 Qxd6 Bb5+;\n");
}

TEST_F(EpdFiles, EnumerationGivesThePublishedCounts) {
  const std::string in = Input(kStart + " id \"x\"; acn 5;\n" + kBusyMiddlegame);
  uint64_t total = 0;
  EXPECT_EQ(EPDEnumerateFile(3, Open(in), out, total), FileResult::kDone);
  // The sum runs over both records. At depth 0 each position counts as one, which gives 2.
  EXPECT_EQ(total, 8902 + 97862);
  EXPECT_THAT(Output(), HasSubstr(kStart + " acd 3; acn 8902; acs 0; id \"x\";\n"));
  total = 0;
  EXPECT_EQ(EPDEnumerateFile(0, Open(in), out, total), FileResult::kDone);
  EXPECT_EQ(total, 2);
  EXPECT_EQ(EPDEnumerateFile(-1, Open(in), out, total), FileResult::kFailed);
  EXPECT_EQ(EPDEnumerateFile(kMaxPly + 1, Open(in), out, total), FileResult::kFailed);
  EXPECT_EQ(EPDEnumerateFile(1, Open(Input(kNoKings)), out, total), FileResult::kFailed);
}

TEST_F(EpdFiles, FailuresAreToldAndDestroyNothing) {
  // Work stops at the bad line: the record before it is written, the good one after it is not.
  const std::string lines = kStart + " id \"x\"; bm e4;\nnonsense\n" + kStart;
  const std::string in = Input(lines);
  EXPECT_EQ(EPDPurgeOpFile("id", Open(in), out), FileResult::kFailed);
  EXPECT_EQ(Output(), kStart + " bm e4;\n");

  // A hard link is the same file under another path, so comparing names would not be enough to
  // keep the input from being overwritten.
  std::filesystem::create_hard_link(in, directory.PathOf("link"));
  EXPECT_EQ(EPDNormalizeFile(Open(in), directory.PathOf("link")), FileResult::kSameFile);
  EXPECT_EQ(directory.Get("in"), lines + "\n");
  EXPECT_EQ(EPDNormalizeFile(Open(in), directory.path()), FileResult::kNoOutput);
  // Every write to this device fails for lack of space. With so short an output the error may show
  // only when the buffer is flushed.
  EXPECT_EQ(EPDNormalizeFile(Open(Input(kStart)), "/dev/full"), FileResult::kFailed);
}

TEST_F(EpdFiles, ScoringJudgesTheFirstMoveFound) {
  // The depths are powers of two, so each sum tells which records went into it: 7 is the first
  // three, 24 the next two. The third record shows that pm goes before sv and sm, the fourth that
  // pv goes before pm. A move that is both best and to be avoided counts as unsolved.
  std::string lines = kTwoMates + " bm Ra8+; pv Ra8#; acd 1; acn 1;";
  for (const char* operations : {
           "am e4; sm d4; acd 2; acn 1;",
           "bm d4 e4; sm a3; sv a4; pm e4; acd 4;",
           "bm e4; pm e4; pv d4 d5; acd 8; acn 1;",
           "am e4; bm e4; sv e4; acd 16; acn 1;",
           "bm e4; pv;",  // these two do not count
           "pv e4;",
       }) {
    lines += "\n" + kStart + " " + operations;
  }
  const std::optional<SuiteScore> score = EPDScoreFile(Open(Input(lines)));
  ASSERT_TRUE(score);
  EXPECT_EQ(score->total.records, 5);
  EXPECT_EQ(score->solved.sums[kDepthEffort], 1 + 2 + 4);
  EXPECT_EQ(score->unsolved.sums[kDepthEffort], 8 + 16);
  // A measure is known only if each counted record gives it. All five have acd, but the third
  // lacks acn.
  EXPECT_THAT(score->known, ElementsAre(true, false, false));
}

TEST(EpdRecord, ACookIsAMateByAnotherMove) {
  const auto cook = [](const char* operations) {
    return CookOf(*EPDDecode(kTwoMates + operations)).value_or("");
  };
  // A score of 30720 is the lowest that counts as a mate here. The move must also differ from
  // every bm move, however that is spelled, and without a bm there is nothing to cook.
  EXPECT_EQ(cook(" bm Ra8#; ce 30720; pv Rb8#;"), "Rb8#");
  EXPECT_EQ(cook(" bm Ra8#; ce 30719; pv Rb8#;"), "");
  EXPECT_EQ(cook(" bm Ra8# Rb8; ce 32766; pv Rb8#;"), "");
  EXPECT_EQ(cook(" ce 32766; pv Rb8#;"), "");
}

TEST(EpdGame, WritesExportPgn) {
  EpdGame game;
  game.start = *EPDRealize(*EPDDecode("4k1n1/8/8/8/8/8/8/4K1N1 b - - hmvc 7;"));
  EPDCopyOutPTP(*EPDDecode(kStart + " ptp ECO \"A00\" Result \"1/2-1/2\" White \"A B\" Black;"),
                game);
  EPDPGNPutSTR(game, *EPDPGNFetchTagIndex("Site"), "\"\\");
  auto setup = game.start;
  for (int round = 0; round < 4; ++round) {
    // Each text is decoded in the position reached so far, so the setup must be advanced before
    // the next one.
    for (const char* text : {"Nf6", "Nf3", "Ng8", "Ng1"}) {
      game.moves.push_back(EPDSANDecodeAux(setup, text));
      EPDExecuteUpdate(setup, game.moves.back());
    }
  }
  // Black moves first, hence "1..." and the SetUp and FEN tags. The first line of moves breaks at
  // 77 columns, since " Nf3" would make it 81.
  EXPECT_EQ(EPDPGNHistory(game), R"([Event "?"]
[Site "\"\\"]
[Date "????.??.??"]
[Round "?"]
[White "A B"]
[Black "?"]
[Result "1/2-1/2"]
[SetUp "1"]
[FEN "4k1n1/8/8/8/8/8/8/4K1N1 b - - 7 1"]

1... Nf6 2. Nf3 Ng8 3. Ng1 Nf6 4. Nf3 Ng8 5. Ng1 Nf6 6. Nf3 Ng8 7. Ng1 Nf6 8.
Nf3 Ng8 9. Ng1 1/2-1/2

)");
  // A word that is no game result leaves the earlier one in place.
  EPDCopyOutPTP(*EPDDecode(kStart + " ptp Result \"adjourned\";"), game);
  EXPECT_THAT(EPDPGNHistory(game), EndsWith(" 1/2-1/2\n\n"));
}

}  // namespace
}  // namespace plovix::test
