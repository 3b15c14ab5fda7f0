/*
 * Types commands at the engine's console and compares the replies with fixed texts: log, paths,
 * input files, help, settings and kibitzing. Tests that need files fill a scratch directory and
 * run the engine in it; the others hand ExpectTranscripts lists of typed lines, expected texts
 * and, in one case, forbidden ones. Only the log test keeps an engine running, as it must look at
 * files between two batches of commands.
 */
#include <gtest/gtest.h>

#include "support/engine.h"

namespace plovix::test {
namespace {

TEST(Log, IsDeletedOnlyByLogOff) {
  const ScratchDirectory directory;
  Engine engine(directory, {.arguments = {"log=5"}});
  engine.Send("log on\nnoise 77\nlog 2\nlog 2 ./tail\nsd 3");
  ExpectOutput(engine.WaitFor("search depth"),
               {"", {"noise level set to 77.\n", "noise level set to 77.\nWhite(1): log 2\n"}});
  // A log command counts its own line but not what it printed: "log 2" showed the noise reply and
  // itself, so the next request finds the two log commands side by side.
  EXPECT_EQ(directory.Get("tail"), "White(1): log 2\nWhite(1): log 2 ./tail\n");
  EXPECT_TRUE(directory.Has("log.005"));
  engine.Send("log off\nlog 3\nlog");
  // The reply to the last command shows that "log off" has been carried out before the directory
  // is looked at.
  engine.WaitFor("usage:  log on|off|n [filename]\n");
  EXPECT_FALSE(directory.Has("log.005"));
}

TEST(Paths, AreSetByTheirWholeKeywords) {
  const ScratchDirectory directory;
  directory.Put("a/b/keep", "");
  // The personality lands in a/b, so neither the shortened "persp a" nor the unclosed "(a"
  // replaced the path set first.
  ExpectOutput(
      RunEngine(directory,
                "perspath (a/b)\npersp a\nperspath (a\npersonality save p\nbookpath a\ntbpath",
                {.arguments = {"logpath=a/b"}}),
      {"",
       {"ERROR multiple paths must be enclosed in ( and )\n", "file \"a/b/p.cpf\"\n",
        "ERROR -- this must be used on command line only\n",
        "usage:  bookpath|perspath|logpath|tbpath <path>\n"}});
  EXPECT_TRUE(directory.Has("a/b/log.001"));
}

TEST(Paths, EndAtABlankOrAnEqualsSign) {
  // Inside parentheses the separators ; and , stay part of the path, and what follows the closing
  // one is dropped.
  ExpectTranscripts({
      {"tbpath TB=x\negtb", {"using tbpath=TB\n"}},
      {"tbpath=(a;b,c) d\negtb", {"using tbpath=a;b,c\n"}},
  });
}

TEST(Input, NestsAndNeverReadsItself) {
  const ScratchDirectory directory;
  directory.Put("outer", "sd 1\ninput dir/inner\nsd 3");
  directory.Put("dir/inner", "input ./outer\nsd 2\nexit\nsd 9\n");
  // The depths trace the nesting: outer sets 1, inner is refused outer under another spelling and
  // sets 2, its "exit" skips "sd 9", and outer goes on to 3. An "exit" typed at the console ends
  // nothing, so 4 still follows.
  ExpectOutput(RunEngine(directory, "input outer\ninput none\nexit\nsd 4"),
               {"",
                {"set to 1.", "ERROR.  input file ./outer is already being read\n", "set to 2.",
                 "set to 3.", "file does not exist.\n", "set to 4."},
                {"set to 9."}});
}

TEST(Help, FindsTopicsAndTurnsPages) {
  const ScratchDirectory directory;
  ExpectOutput(RunEngine(directory, "help"), {"", {"\"plovix.hlp\" -- help unavailable\n"}});
  std::string long_topic;
  for (int line = 1; line <= 24; ++line) long_topic += "line " + std::to_string(line) + "\n";
  directory.Put("plovix.hlp",
                "front\n<end>\n<hashp>\npawns\n<end>\n<hash>\nmain\n<end>\n<long>\n" + long_topic);
  ExpectOutput(
      RunEngine(directory, "help\nhelp hash\nhelp ashp\nhelp none\nhelp long\nquit\nsd 2"),
      {"",
       {"front\nWhite(1): main\nWhite(1): pawns\n", "Sorry, no help available for \"none\"\n",
        "line 23\n<return> for more...line 24\n", "search depth set to 2."}});
}

TEST(ConsoleCommands, ReportTheirSettings) {
  ExpectTranscripts({
      {"display n\ndisplay nostats\ndisplay nomov\ndisplay nod\ndisplay zz\ndisplay *",
       {"don't display time for moves played in game.\n",
        "don't.display statistics at end of each search.\n",
        "don't display move numbers in variations.\n",
        "display ply-1 node counts after each iteration.\n",
        ": display variation when it changes.\ndisplay variation at end of iteration.\n"
        "display extended search stats.\ndisplay ply-1 moves as they are searched.\n"
        "display general messages.\ndisplay ply-1 node counts every iteration.\nWhite"}},
      {"display nogeneral\nsd 3\ninfo", {}, {"informational", "depth set", "version"}},
      {"output long\noutput x\nspeech x\nflag on\nflag x\ntrace\ntrace 4",
       {"long algebraic", "usage:  output long|short\noutput moves in long algebraic format\n",
        "Audio output disabled\n", "end game on time forfeits\n", "end game on time forfeits\n",
        "-DTRACE\nusage:  trace <depth>\n", "-DTRACE\ntrace=4\n"}},
      {"ansi\nalarm x\nbatch\nchannel\nkibitz\nwhisper",
       {"usage:  ansi on|off\n", "usage:  alarm on|off\n", "usage:  batch on|off\n",
        "usage:  channel <n> [title]\n", "usage:  kibitz <level>\n", "usage:  whisper <level>\n"}},
      {"hash 48K\nhashp 20K\nlevel 0 5 90\ninfo\nlevel 40 1:30 0\ninfo",
       {"\nhash table memory =        48K bytes.\npawn hash table memory =   20K bytes.\n"
        "EGTB cache memory =         1M bytes.\n game/5 minutes primary time control\n"
        "increment 90 seconds.\nfrequency (freq)..............1.00\n",
        "40 moves/1 minutes 30 seconds primary time control\n"
        "40 moves/1 minutes 30 seconds secondary time control\nfrequency"}},
  });
}

TEST(ConsoleCommands, ChooseWhoHearsTheKibitzing) {
  const std::string mate = "\nsetboard 6k1/8/8/6K1/8/8/8/RR6 w\nsd 6\ngo";
  // Channel 0 keeps the 37 given before and changes only the title, whose slash survives between
  // the stars.
  ExpectTranscripts({
      {"xboard\nwhisper 1" + mate, {"whisper mate in"}},
      {"xboard\nkibitz 1\nchannel 37 old\nchannel 0 *a/b*" + mate, {"tell 37 (a/b) "}},
  });
}

}  // namespace
}  // namespace plovix::test
