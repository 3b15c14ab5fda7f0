/*
 * Checks the engine's EPD commands: how they are typed, what they print, and the files they read
 * and write. Short cases go through ExpectTranscripts; those with files fill a scratch directory,
 * run one engine over a chain of commands and then inspect what was written. Several chains depend
 * on their order, since a command reads the file that an earlier one has just made.
 */
#include <gmock/gmock.h>

#include "console/words.h"
#include "support/engine.h"

namespace plovix::test {
namespace {

using testing::ContainsRegex;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

// Only the four EPD fields, with no newline, so that operations or another record can be appended.
const std::string kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

std::string Fault(const std::string& command) {
  return "EG fault: a problem occurred during " + command + " processing\n";
}

TEST(EpdCommands, AreTypedInFullWithTheirParameters) {
  // Names are matched whole and in lower case; other spellings are taken for moves, hence "Illegal
  // move". The input /dev/null can be opened, so the second failure on a/b comes from the output,
  // and /dev/./null must be seen as the same file as /dev/null.
  ExpectTranscripts({
      {"epdnoop\nepdcert a b", {"EPD Kit revision date: 1996.04.21\n"}, {"fault", "Illegal"}},
      {"EPDNOOP\nepdsho", {"Illegal move", "Illegal move"}},
      {"epdshow 1\nepdscor\nepdpfga a\nepdenum 1 a",
       {"This command takes no parameters.\n" + Fault("epdshow"), "takes one parameter.\n",
        "takes two parameters\n", "takes three parameters\n"}},
      {"epdlink a 1", {"This command is not yet implemented.\n" + Fault("epdlink")}},
      {"epdmore epd", {"Unknown command: epd\n" + Fault("epdmore")}},
      {"epdpflc a/b\nepdbfix /dev/null a/b\nepdpfdn /dev/null /dev/./null",
       {"Can't open a/b for reading\n", "Can't open a/b for writing\n",
        "The output file must not be the input file.\n" + Fault("epdpfdn")}},
      {"epdscor log.001",
       {"ERROR.  no command may read log.001, which the engine is writing\n" + Fault("epdscor")}},
  });
}

TEST(EpdCommands, HelpComesInPagesAndDescribesEveryCommand) {
  const std::string pages = RunEngine("epdhelp\n\n\n");
  EXPECT_THAT(pages, HasSubstr("to <file2>\n\nPress <return> for more command help\n\n"
                               "Available EPD glue command list\n"
                               "-------------------------------\nepdhelp: Display"));
  Transcript more{"", {}, {"fault"}};
  for (const std::string& line : ReadParse(pages, "\n")) {
    if (!line.starts_with("epd")) continue;
    more.input += "epdmore " + line.substr(0, line.find(':')) + "\n";
    // The expected text keeps the colon: "epdhelp: Display..." leads to "epdmore epdhelp" and must
    // bring "epdhelp:", which the bare command name cannot match.
    more.expected.push_back(line.substr(0, line.find(' ')));
  }
  // Without this count, a listing in which the loop found nothing would pass.
  EXPECT_EQ(more.expected.size(), 26);
  ExpectTranscripts({more});
}

TEST(EpdCommands, ShowThePosition) {
  // After Ke2 only Black may castle, and f6 is named because the pawn on e5 can take f5 in
  // passing. The 22 moves are 2 of the king and 20 of the queen, in alphabetical order and short
  // notation despite "output long".
  ExpectTranscripts({
      {"xboard\nforce\ne4\na6\ne5\nd5\nKe2\nf5\nepdshow",
       {"rnbqkbnr/1pp1p1pp/p7/3pPp2/8/8/PPPPKPPP/RNBQ1BNR w kq f6\n"}},
      {"output long\nsetboard 7k/8/8/8/8/8/8/KQ6 w\nepddsml",
       {"There are 22 moves available.\n"
        " Ka2 Kb2 Qa2 Qb2+ Qb3 Qb4 Qb5 Qb6 Qb7 Qb8+ Qc1 Qc2 Qd1 Qd3 Qe1 Qe4 Qf1 Qf5 Qg1\n"
        "Qg6 Qh1+ Qh7+\n"}},
      {"ponder off\nsetboard 7k/8/6K1/8/8/8/8/R7 b\nepddsml",
       {"There is 1 move available.\n Kg8\n"}},
      {"setboard R6k/8/6K1/8/8/8/8/8 b\nepddsml", {"No moves are available.\nBlack(1): "}},
  });
}

TEST(EpdCommands, GiveTheGameThatWasPlayedOrNone) {
  // The PGN follows the game as it stands: Nxe5 is undone and left out, and the Result tag ends
  // the moves. Two White moves in a row make no game that PGN can hold. Writes to /dev/full fail
  // for lack of space, which both commands must report.
  ExpectTranscripts({
      {"epdstpv Event World_Championship\nepdstpv Result 0-1\nepddtpv Event\nepddtpv ECO\n"
       "xboard\nforce\noutput long\nNf3\ne5\nNxe5\nundo\nepddpgn",
       {"[Event \"World Championship\"]\n", "are:\n   Event   Site   Date   Round   White   Black",
        Fault("epddtpv"), "[Result \"0-1\"]\n\n1. Nf3 e5 0-1\n\n"}},
      {"xboard\nforce\ne4\nwhite\nforce\nd4\nepddpgn", {Fault("epddpgn")}, {"[Event"}},
      {"epdapgn /dev/full\nepdspgn /dev/full", {Fault("epdapgn"), Fault("epdspgn")}},
  });
  const ScratchDirectory directory;
  directory.Put("g", "old");
  RunEngine(directory, "xboard\nforce\ne4\nepdspgn g\nc5\nepdapgn g");
  // "epdspgn" replaces the old content and "epdapgn" adds to it, so the file holds the game after
  // one move and again after two.
  EXPECT_THAT(directory.Get("g"), ContainsRegex("^.Event.*\n1. e4 \\*\n\n.*\n1. e4 c5 \\*\n\n$"));
}

TEST(EpdCommands, ALoadedRecordStartsAGame) {
  const std::string ending = "4k3/8/8/8/8/8/4P3/4K3 b - -";
  const ScratchDirectory directory;
  directory.Put("f", "junk\n" + ending + " fmvn 40; hmvc 9;\n4k3/8/8/8/8/8/8/4K3 w K -\n");
  // Loading starts a new game, so the third undo finds nothing to take back and d4 stays out of
  // the PGN. Records 0, 1, 3 and 4 fail: no such number, junk, a castling right without a rook,
  // and past the end. None of these disturbs the loaded game, whose hmvc 9 and fmvn 40 become the
  // FEN counters.
  const Transcript transcript{
      "xboard\nforce\nd4\nepdlrec f 2\nKd7\ne4\nundo\nundo\nundo\nepdshow\nKe7\n"
      "epdlrec f 0\nepdlrec f 1\nepdlrec f 3\nepdlrec f 4\nepddpgn",
      {ending + "\n", Fault("epdlrec"), Fault("epdlrec"), Fault("epdlrec"), Fault("epdlrec"),
       "[FEN \"" + ending + " 9 40\"]\n\n40... Ke7 *\n"}};
  ExpectOutput(RunEngine(directory, transcript.input), transcript);
}

TEST(EpdCommands, AnalysisFeedsTheOtherTools) {
  const ScratchDirectory directory;
  directory.Put("in",
                "r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - pm Kg1; bm Ra6+; acd 99; id \"in 3\";\n"
                "7k/8/6K1/8/8/8/8/R7 w - - bm Ra7; id \"cooked\";\n"
                "7k/8/6K1/8/8/8/8/R7 b - -\n"
                "R6k/8/6K1/8/8/8/8/8 b - -\n");
  const Transcript transcript{
      "sd 6\noutput long\nepdpfga in out\nepdshow\nepdscor out\nepdpflc out\nepdbfix out fixed",
      {"PFGA: EPD record: 1   ID: in 3\n", "PFGA: EPD record: 3\n", "R6k/8/6K1/8/8/8/8/8 b - -\n",
       "total: 2\n", "solve: 1   solve percent: 50.00\n",
       "PFLC: record 2:   cook: Ra8#   ID: cooked\n"},
      {"fault"}};
  // Only the two records with a bm are scored. The first is solved and the second is not, as the
  // engine mates with Ra8# instead of the given Ra7; that makes 50 percent, and a cook.
  ExpectOutput(RunEngine(directory, transcript.input), transcript);
  // The old pm and acd 99 are gone; "sd 6" is why the new depth lies between 1 and 6.
  EXPECT_THAT(directory.Get("out"),
              ContainsRegex("- - bm Ra6\\+; id \"in 3\"; acd [1-6]; acn [0-9]+; acs [0-9]+; ce"));
  EXPECT_THAT(directory.Get("fixed"),
              ContainsRegex("^r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - ce 32762; pv Ra6\\+ f6 Bxf6\\+ "));
  // Mate scores are 32767 less the plies to mate: 32766 for Ra8#, -32765 for Kg8 Ra8#, and -32767
  // with an empty pv for a side already mated.
  EXPECT_THAT(directory.Get("fixed"), EndsWith("7k/8/6K1/8/8/8/8/R7 w - - ce 32766; pv Ra8#;\n"
                                               "7k/8/6K1/8/8/8/8/R7 b - - ce -32765; pv Kg8 Ra8#;\n"
                                               "R6k/8/6K1/8/8/8/8/8 b - - ce -32767; pv;\n"));
  EXPECT_THAT(directory.Get("log.001"), HasSubstr("PFGA: EPD record: 2   ID: cooked\n"));
}

TEST(EpdCommands, ScoresShowOnlyWhatEveryRecordTells) {
  const ScratchDirectory directory;
  directory.Put("all", kStart + " bm e4; pm e4; acd 3; acn 100; acs 2;\n" + kStart +
                           " bm e4; pm e4; acd 4; acn 51; acs 0;\n");
  directory.Put("some",
                kStart + " bm e4; pm d4; acd 3; acn 9;\n" + kStart + " am a3; sm a3; acd 4;");
  directory.Put("none", kStart);
  // A total appears only if all scored records carry its operation: "some" has acn in one record,
  // so no acn line. In "all", 151 nodes in 2 seconds give 75.50 Hz. Playing an am move counts as
  // unsolved. The enumeration adds up both records: 2 times 8902 is 17804.
  const Transcript transcript{
      "epdscor all\nepdscor some\nepdscor none\nepdenum 3 all out",
      {"total: 2\ntotal acd: 7   mean total acd: 3.50\ntotal acn: 151   mean total acn: 75.50\n"
       "total acs: 2   mean total acs: 1.00\ntotal mean node frequency: 75.50 Hz\n"
       "solve: 2   solve percent: 100.00\nsolve acd: 7   mean solve acd: 3.50\n",
       "solve mean node frequency: 75.50 Hz\nunsol: 0   unsol percent: 0.00\nWhite(1): "
       "total: 2\ntotal acd: 7   mean total acd: 3.50\nsolve: 0   solve percent: 0.00\n"
       "unsol: 2   unsol percent: 100.00\nunsol acd: 7   mean unsol acd: 3.50\nWhite(1): "
       "total: 0\nWhite(1): Enumeration to depth 3 totals 17804\n"}};
  ExpectOutput(RunEngine(directory, transcript.input), transcript);
}

TEST(EpdCommands, AnalysisRefusesItsKinAndStopsForALineThatEndsIt) {
  const ScratchDirectory directory;
  directory.Put("in", kStart + "\n" + kStart + "\n");
  Engine engine(directory, {.terminal = true});
  // The long search time keeps the first record's analysis running while the next commands arrive.
  engine.Send("st 1000\nepdpfga in out");
  engine.WaitFor("PFGA: EPD record: 1\n");
  engine.Send("epdlrec in 1");
  engine.WaitFor("command not legal now.");
  engine.Send("quit");
  EXPECT_THAT(engine.Finish(), Not(HasSubstr("record: 2")));
  // The interrupted record is not written either.
  EXPECT_EQ(directory.Get("out"), "");
}

}  // namespace
}  // namespace plovix::test
