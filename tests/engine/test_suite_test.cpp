/*
 * Runs the engine's test command over suite files written to a scratch directory and checks the
 * verdicts it prints. Most tests share a helper that limits the search to four plies, which keeps
 * the depth figures predictable. Suites come as title and solution lines or as EPD records, and
 * the running score, such as "(2/3)", shows which positions were counted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/engine.h"

namespace plovix::test {
namespace {

// Ra8 mates; nothing else comes near it.
const std::string kBackRank = "6k1/5ppp/8/8/8/8/8/R3K3 w - -";
// The title box is as wide as this rule: "! ", 67 columns of text and "!". So "back rank" is
// followed by 58 blanks, as 9 + 58 = 67.
const std::string kRule = std::string(70, '=') + "\n";

void ExpectSuite(const std::string& suite, const Transcript& transcript) {
  const ScratchDirectory directory;
  directory.Put("suites/a=1", suite);
  ExpectOutput(RunEngine(directory, "sd 4\n" + transcript.input), transcript);
}

// Three words of 21 letters with two blanks fill 65 columns; "dropped" would make it 73 and is
// left out whole. The average depth is 20 / 6 = 3.3: five searches of 4 plies, and none where
// Black is already mated.
TEST(TestSuite, JudgesTitleAndSolutionLines) {
  const std::string word(21, 'x');
  ExpectSuite("title back rank\r\nsetboard " + kBackRank + "\r\nsolution Kd2 Ra8!\r\n" +
                  ("title " + word + " " + word + " " + word + " dropped\n") +
                  "solution Ra8?\nsolution Kd2?\nsolution Ra8? Kd2!\nsolution Qh5\n"
                  "R5k1/5ppp/8/8/8/8/8/4K3 b\nsolution\nend\nsolution\n",
              {"test suites/a=1",
               {kRule + "! back rank" + std::string(58, ' ') + "!\n" + kRule,
                "solution 1. Kd2  2. Ra8#  \n", "----------------------> solution correct (1/1).\n",
                word + "  !\n", "solution 1. Ra8#? \n", "incorrect (1/2)", " correct (2/3)",
                "solution 1. Ra8#? 2. Kd2  \n", " correct (3/4)", "+---+", "incorrect (3/5)",
                "incorrect (3/6)",
                "\n\n\ntest results summary:\n\n"
                "total positions searched..........           6\n"
                "number right......................           3\n"
                "number wrong......................           3\n"
                "percentage right..................          50\n",
                "average search depth..............         3.3\n", "total time......"},
               {"dropped", "/7)"}});
}

// The record without bm or am is reported but not counted, so the shares are 2/3 and 1/3, cut to
// 66 and 33.
TEST(TestSuite, ReadsEpdOpcodesOutsideQuotes) {
  ExpectSuite(
      kBackRank + " bm Ra8#; id \"one\";\n" +                           //
          kBackRank + " id \"the bm trap\"; am Ra8;\n" +                //
          kBackRank + " c0 \"a solid id \"; bm Kd2 Ra8; id three;\n" +  //
          kBackRank + " acd 4;\n",
      {"test suites/a=1",
       {kRule + "! one" + std::string(64, ' ') + "!\n" + kRule + "solution 1. Ra8#  \n",
        " correct (1/1)", "! the bm trap ", "solution 1. Ra8#? \n", "incorrect (1/2)", "! three ",
        " correct (2/3)", "Error am/bm field missing, input string follows\n" + kBackRank,
        "percentage right..................          66\n",
        "percentage wrong..................          33\n"},
       {"+---+"}});
}

TEST(TestSuite, TakesNoSolutionFromACommentNorTitleFromElsewhere) {
  ExpectSuite(kBackRank + " bm Kd2; c0 \"not Ra8 \";\n",
              {"test suites/a=1",
               {kRule + "! " + std::string(67, ' ') + "!\n" + kRule + "solution 1. Kd2  ",
                "incorrect (0/1)"}});
}

// Read as commands, the first two lines would make a file and quit. Three errors show that each
// line was taken for a position only.
TEST(TestSuite, RunsNoPartOfAnEpdRecord) {
  const ScratchDirectory directory;
  directory.Put("bad.epd", "!touch planted bm e4;\nquit bm e4;\n8/8/8/8/8/8/8/8 w - - bm e4;\n");
  const std::string output = RunEngine(directory, "sd 2\ntest bad.epd");
  EXPECT_FALSE(directory.Has("planted"));
  EXPECT_EQ(CountOf(output, "Error illegal position"), 3);
  ExpectOutput(output, {"", {}, {"solution", "summary"}});
}

// The count of 2 ends the first run at depth 2. Neither it nor the 1 given with the missing file
// may shorten the later searches, which reach 4.
TEST(TestSuite, ExitCountHoldsForOneRunOnly) {
  ExpectSuite("4k3/8/8/3q4/4P3/8/8/4K3 w - - bm exd5;\n",
              {"noise 0\ntest suites/a=1 2\ntest missing 1\ngo\ntest suites/a=1\ntest",
               {"depth..............         2.0", "file missing does not exist.\n", " 4->",
                "depth..............         4.0", "usage:  test <filename> [exitcnt]\n"}});
}

TEST(TestSuite, DoesNotRunItself) {
  ExpectSuite("title loop\ntest ./suites/a=1\n" + kBackRank + "\nsolution Ra8\n",
              {"test suites/a=1", {"is already being run", " correct (1/1)"}});
}

TEST(TestSuite, GivesWayToACommandThatStopsTheSearch) {
  const ScratchDirectory directory;
  const std::string endless = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm e4;\n";
  directory.Put("long.epd", endless + endless);
  Engine engine(directory);
  engine.Send("xboard\nst 9999\ntest long.epd");
  engine.WaitFor("solution 1. e4");
  engine.Send("force\nping 1");
  EXPECT_THAT(engine.WaitFor("pong 1"), testing::Not(testing::HasSubstr("solution")));
}

}  // namespace
}  // namespace plovix::test
