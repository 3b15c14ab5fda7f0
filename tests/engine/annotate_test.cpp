/*
 * Runs the annotator on small PGN games and compares what it writes, as PGN, HTML or LaTeX, and
 * what it says on the console. Most tests go through Annotation, which makes one run in its own
 * directory and gathers the output. Tests of errors, of other commands or of an interruption drive
 * the engine themselves. Counting "({" gives the number of analysis lines, since each of them
 * opens that way.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/engine.h"

namespace plovix::test {
namespace {

using testing::ContainsRegex;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// 3... Nf6 allows mate.
const std::string kBlunder =
    "[Event \"Club\"]\n[White \"Ann\"]\n[Black \"Bob\"]\n[Result \"1-0\"]\n\n"
    "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0\n\n";

// Black could mate at once with 1... Ra1# but castles, so this game earns a comment as well as an
// unusual start position.
const std::string kSetUp =
    "[Event \"Study\"]\n[Result \"*\"]\n[FEN \"r3k3/8/8/8/8/8/5PPP/6K1 b q - 0 1\"]\n\n"
    "1... O-O-O 2. h3 *\n\n";

// One run of the annotator over these games, to a depth that takes no time.
struct Annotation {
  Annotation(const std::string& games, const std::string& keyword, const std::string& arguments) {
    directory.Put("in/games.pgn", games);
    console = RunEngine(directory, "sd 4\n" + keyword + " in/games.pgn " + arguments);
    // A run writes one of these three files and the other two add nothing, so text is the output
    // whichever keyword was used.
    for (const char* suffix : {".can", ".html", ".tex"}) {
      text += directory.Get(std::string("in/games.pgn") + suffix);
    }
  }

  // What an independent reader of PGN has to say about the result.
  std::string Verdict() const { return PgnExtract(directory, "-r in/games.pgn.can"); }

  ScratchDirectory directory;
  std::string console;
  std::string text;
};

TEST(Annotate, CopiesAGameThatNeedsNoComment) {
  // No white move falls short by 5 pawns, so this is the bare game. Tags that the input lacks come
  // out as "?" or empty, and 61.5 seconds shows as 1:01.
  EXPECT_EQ(Annotation(kBlunder, "annotate", "w 1-3 5 61.5").text,
            "[Event \"Club\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n"
            "[White \"Ann\"]\n[WhiteElo \"\"]\n[Black \"Bob\"]\n[BlackElo \"\"]\n"
            "[Result \"1-0\"]\n[Annotator \"Plovix v22.0 QV\"]\n"
            "{annotating only white moves.}\n{using a scoring margin of +5.00 pawns.}\n"
            "{search time limit is 1:01}\n\n"
            "  1.      e4      e5\n  2.     Bc4     Nc6\n  3.     Qh5     Nf6\n  4.   Qxf7#\n"
            "       1-0 \n");
}

TEST(Annotate, FindsABlunder) {
  const Annotation run(kBlunder, "annotate", "Bob 1 3 99");
  // The first bracket holds the move played, the second the better one, which stays within a pawn
  // of equality. $18 is the PGN code for a decisive advantage of White.
  EXPECT_THAT(run.text,
              ContainsRegex("Nf6\n {16}\\(\\{4:Mat01\\}  3\\. \\.\\.\\. Nf6 4\\. Qxf7# \\$18\\)\n"
                            " {16}\\(\\{4:[-+]0\\...\\}  3\\. \\.\\.\\. [^\n]*\\)\n  4\\."));
  EXPECT_EQ(CountOf(run.text, "({"), 2);
  ExpectOutput(run.console, {"", {"Black(3): Nf6\n", "all legal moves.-", "played in game.-"}});
}

TEST(Annotate, ArgumentsChooseMovesAndLines) {
  // The optional last number is how many best moves to show. The played move is added if it is not
  // among them, so three best moves and Nf6 make 4 lines. A negative margin gets a comment even
  // for the best move, here Qxf7#, and 999 ends at the 43 legal moves of that position.
  const struct {
    const char* arguments;
    int lines;
  } kCases[] = {
      {"b 3-3 3 99", 2},  {"w 1 3 99", 0},      {"Ann 1 3 99", 0},     {"bw 1-2 3 99", 0},
      {"b 4 3 99", 0},    {"b 3-b 3 99 3", 4},  {"w 4 -1 99", 1},      {"w 4 -1 99 3", 3},
      {"w 4 1 99 -3", 0}, {"wb 1-2 1 99 0", 4}, {"w 4 -1 99 999", 43},
  };
  for (const auto& [arguments, lines] : kCases) {
    EXPECT_EQ(CountOf(Annotation(kBlunder, "annotate", arguments).text, "({"), lines) << arguments;
  }
}

TEST(Annotate, AnalysesSuggestedMoves) {
  // Starting at move 9 rules out ordinary comments, so all three come from suggestions: d4 and c5
  // open a variation, and Nf3 stands in a remark. {fine} holds no move and gives none.
  const Annotation run("1. e4 (1.d4 d5) {Nf3 too} {fine} e5 (1...c5) 2. Nf3 *", "annotate",
                       "w 9 1 99");
  ExpectOutput(run.text, {"",
                          {"  1.      e4\n                ({suggested 4:", "} d4 ", "} Nf3 ",
                           ")\n\n  1.     ...      e5\n                ({suggested 4:", "} c5 ",
                           ")\n  2.     Nf3\n"}});
  EXPECT_EQ(CountOf(run.text, "({"), 3);
}

TEST(Annotate, EveryGameStartsFromItsOwnPosition) {
  // Four games go in and three come out. The illegal Ke3 ends its game after 1. d4, and the game
  // with the bad FEN is left out whole.
  const Annotation run(kSetUp + "[Event \"Broken\"]\n1. d4 Ke3 2. e4 e5 *\n" +
                           "[FEN \"8/8 w\"]\n1. a3 *\n" + kBlunder,
                       "annotate", "wb 1 -1 99 2");
  ExpectOutput(run.text,
               {"",
                {"[FEN \"r3k3/8/8/8/8/8/5PPP/6K1 b q - 0 1\"]", "\n  1.     ...   O-O-O\n",
                 "  1. ... Ra1# $19)", "Broken", "  1.      d4\n", "Club", "   Qxf7#\n"}});
  ExpectOutput(run.console, {"", {"move Ke3 is illegal", "illegal FEN tag"}});
  EXPECT_EQ(CountOf(run.text, "[FEN"), 1);
  // The checks that need the outside program come last, so the others run without it.
  if (!HasPgnExtract()) GTEST_SKIP() << kWithoutPgnExtract;
  EXPECT_THAT(run.Verdict(), HasSubstr("3 games matched out of 3"));
  EXPECT_THAT(run.Verdict(), Not(HasSubstr("Line number")));
}

// PGN doubles the backslash, so the value itself holds \input, which must not reach LaTeX as a
// command.
const std::string kOddTags = "[Site \"<b>R&D</b> 100% {a_b} $#~^\\\\input\"]\n";

TEST(Annotate, WritesOneHtmlPageWhosePicturesExist) {
  const Annotation run(kOddTags + kBlunder + kBlunder, "annotateh", "b 3 3 99");
  ExpectOutput(run.text,
               {"",
                {"<TITLE>in/games.pgn.html</TITLE>", "&lt;b&gt;R&amp;D&lt;/b&gt;",
                 "<TR>\n<TD><IMG ALT=\"*R\" SRC=\"bitmaps/wbr.gif\"></TD>\n"
                 "<TD><IMG ALT=\" \" SRC=\"bitmaps/bsq.gif\"></TD>\n",
                 "ALT=\"Q\" SRC=\"bitmaps/wwq.gif\"", "<H2>Black to move.</H2>", "Qxf7# +-)<br>\n"},
                {"<b>"}});
  EXPECT_EQ(CountOf(run.text, "</HTML>"), 1);
  EXPECT_THAT(run.text, EndsWith("       1-0 <br>\n<br>\n</BODY>\n</HTML>\n"));
  // Searching from at + 1 steps past the previous hit. Each name runs up to its closing quote.
  for (size_t at = 0; (at = run.text.find("bitmaps/", at + 1)) != std::string::npos;) {
    const std::string picture = run.text.substr(at, run.text.find('"', at) - at);
    EXPECT_THAT(FileContent(PLOVIX_SOURCE_DIR "/data/" + picture), StartsWith("GIF")) << picture;
  }
}

TEST(Annotate, WritesOneLatexDocument) {
  const Annotation run(kOddTags + kBlunder + kBlunder, "annotatet", "b 3 3 99");
  // Stars are empty dark squares. One stands on f6, so the diagram shows the position before 3...
  // Nf6.
  ExpectOutput(run.text, {"",
                          {"\\begin{document}\n\n\\textbf{\\sc Ann  -- Bob }\\\\\n",
                           "R\\&D</b> 100\\% \\{a\\_b\\} \\$\\#\\textasciitilde{}",
                           "\\board\n   {r*bqkbnr}\n   {pppp*ppp}\n   { *n* * *}\n",
                           "\\begin{variation}\\{4:Mat01\\}  3. ... Nf6 4. Qxf7\\# \\wdecisive\n",
                           "\\end{mainline}\n\\begin{flushright}{\\small annotating only black"},
                          {"\\input", "f7#"}});
  EXPECT_EQ(CountOf(run.text, "\\end{document}"), 1);
  EXPECT_THAT(run.text, EndsWith(" } \\end{flushright}\n\n\\end{document}\n"));
}

// What the PGN escapes stand for is shown; PGN itself keeps them.
TEST(Annotate, ShowsEscapedCharactersAsThemselves) {
  const std::string game =
      "[Event \"Tom \\\"X\\\" Cup\"]\n[White \"Ann\"]\n[Black \"C:\\\\d\"]\n"
      "[Result \"\\\"*\\\"\"]\n\n1. e4 e5 *\n";
  const Transcript kForms[] = {
      {"annotate", {"[Event \"Tom \\\"X\\\" Cup\"]\n", "[Black \"C:\\\\d\"]\n"}},
      {"annotateh",
       {"[Event \"Tom &quot;X&quot; Cup\"]<br>\n", "[Black \"C:\\d\"]<br>\n",
        "\n       &quot;*&quot; <br>\n"},
       {"\\&quot;", "\\\\"}},
      {"annotatet",
       {"\\textbf{\\sc Ann  -- C:\\textbackslash{}d }", "{\\small Tom \"X\" Cup, Round: ?}",
        "\n       \"*\" \\\\\n"},
       {"textbackslash{}\"", "textbackslash{}\\textbackslash"}},
  };
  for (const Transcript& form : kForms) {
    SCOPED_TRACE(form.input);
    // The game ends long before move 9, so nothing is searched and the text is the game alone.
    ExpectOutput(Annotation(game, form.input, "w 9 1 1").text, form);
  }
}

// The last game's tags stay for "savegame".
TEST(Annotate, EscapesATagAsSavegameDoes) {
  const ScratchDirectory directory;
  directory.Put("g.pgn", "[White \"A \\\"B\\\" \\\\\"]\n1. e4 e5 *\n");
  // The name C set by hand gives way to that of the annotated game, so both files must show the
  // same escaped tag.
  RunEngine(directory, "pgn White C\nannotate g.pgn w 9 1 1\nsavegame s.pgn");
  EXPECT_THAT(directory.Get("g.pgn.can"), HasSubstr("[White \"A \\\"B\\\" \\\\\"]\n"));
  EXPECT_THAT(directory.Get("s.pgn"), HasSubstr("[White \"A \\\"B\\\" \\\\\"]\n"));
}

TEST(Annotate, ReportsWhatGoesWrong) {
  const ScratchDirectory directory;
  directory.Put("a.pgn", kBlunder + kBlunder);
  // Creates a directory with the name of the LaTeX output, which then cannot be opened for
  // writing.
  directory.Put("a.pgn.tex/in-the-way", "");
  const Transcript transcripts[] = {
      {"annotate a.pgn w 1 1",
       {"usage: annotate <file> <color> <moves> <margin> <time> [nmoves]\n"}},
      {"annotate b.pgn w 1 1 1", {"unable to open b.pgn for input\n"}},
      {"annotatet a.pgn w 1 1 1", {"unable to open a.pgn.tex for output\n"}},
      {"annotate a.pgn x 1 1 1", {"invalid color specification, retry\n"}, {"e4"}},
      {"annotate a.pgn Cid 1 1 1", {"Player name doesn't match any PGN name tag, retry\n"}, {"e4"}},
  };
  for (const Transcript& transcript : transcripts) {
    ExpectOutput(RunEngine(directory, transcript.input), transcript);
  }
  EXPECT_THAT(RunEngine(directory, "annotate a.pgn w 9 1 1", {.file_size_limit = 400}),
              HasSubstr("ERROR.  unable to write a.pgn.can\n"));
}

// A time that comes to no centisecond would leave the first search without an end.
TEST(Annotate, RefusesATimeThatGivesTheSearchesNone) {
  const ScratchDirectory directory;
  directory.Put("a.pgn", kBlunder);
  for (const std::string time : {"0", "0.001", "0.005", "-1", "x"}) {
    SCOPED_TRACE(time);
    ExpectOutput(
        RunEngine(directory, "annotate a.pgn w 1 1 " + time),
        {"", {"ERROR.  each search needs at least 0.01 seconds, not \"" + time + "\"\n"}, {"e4"}});
    EXPECT_FALSE(directory.Has("a.pgn.can"));
  }
  // 0.006 seconds rounds up to one centisecond, while 0.005 above is still refused.
  ExpectOutput(RunEngine(directory, "sd 2\nannotate a.pgn w 1 1 0.006"), {"", {"White(1): e4\n"}});
}

TEST(Annotate, LeavesAWholeGameWhenACommandStopsIt) {
  const ScratchDirectory directory;
  directory.Put("a.pgn", kBlunder + kSetUp);
  Engine engine(directory);
  engine.Send("xboard\nannotate a.pgn wb 1 -1 9999");
  engine.WaitFor("Searching all legal moves.");
  // Sent only once a search is running, so that it interrupts one. The pong shows that the engine
  // has moved on before the file is read.
  engine.Send("force\nping 1");
  engine.WaitFor("annotation stopped.");
  engine.WaitFor("pong 1");
  // The game in hand is copied to its end without comments, and the next one is not begun.
  ExpectOutput(directory.Get("a.pgn.can"), {"", {"Qxf7#\n       1-0"}, {"({", "Study"}});
}

}  // namespace
}  // namespace plovix::test
