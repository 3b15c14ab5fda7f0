#include <gtest/gtest.h>

#include "support/engine.h"

namespace plovix::test {
namespace {

TEST(Keywords, AreAbbreviatedInTheirOrder) {
  ExpectTranscripts({
      {"b\nc\ne\ns\nw\nmod\nres\nresi 3\nhas\np",
       {"usage:  batch", "usage:  channel", "pondering disabled.", "usage:  smpgroup",
        "usage:  whisper", "normal mode.", "usage:  reset", "resign after", "hash table memory",
        "usage:  bookpath"}},
      {"a\nt\n# sd 1\n\nblack\nwhit",
       {"White(1): White(1): White(1): White(1): White(1): Black(1): White(1): "}},
      {"sd 1\nmo\nq\nsd 2", {"time used"}, {"set to 2"}},
      {"x\nbo\nr\nping 1", {"tellicsnoalias", "pong 1\n"}, {"llegal"}},
      {"dept 3\npin 1\nund\nbo\n.",
       {"dept", "pin", "und", "bo", "."},
       {"set to", "pong", "stat01"}},
  });
}

TEST(Lines, SplitWithoutBreakingArguments) {
  ExpectTranscripts({
      {"ponder=off;\nextension/onerep=0.5\ntime 40/120",
       {"pondering disabled.", "one-reply extension..................0.50",
        "40 moves/120 minutes"}},
      {"sd 2\n8/4P3/8/8/8/8/8/K6k w\nsearch e8=N\ngo", {"White(1): e8=N "}},
      {"!mkdir d\nsavepos=d/a=b\n!cat d/a=b", {"FEN save complete.", " w KQkq\nexit\n"}},
      {"xboard\n!echo escaped", {}, {"escaped"}},
  });
}

// Suites and personalities come from other people: what they hold, or open, never reaches the
// shell. The user's own files do.
TEST(ShellLines, RunOnlyFromTheUsersOwnFiles) {
  const ScratchDirectory directory;
  directory.Put("suite", "title traded\n!touch planted1\ninput more\nend\n");
  directory.Put("more", "!touch planted2\n");
  directory.Put("p.cpf", "!touch planted3\ninput more\n");
  directory.Put("plovix.cpf", "!touch planted4\n");
  directory.Put("plovix.rc", "!touch mine1\n");
  directory.Put("own", "!touch mine2\n");
  // What the user types into an analysis that a suite began is the user's own.
  directory.Put("analysis", "title analysis\nsd 1\nanalyze\nend\n");
  const std::string output =
      RunEngine(directory,
                "test suite\npersonality load p.cpf\ninput own\n!touch mine3\n"
                "test analysis\n!touch mine4\nexit");
  EXPECT_EQ(CountOf(output, "ERROR.  suites and personalities may not run shell commands: "), 5);
  for (const char* planted : {"planted1", "planted2", "planted3", "planted4"}) {
    EXPECT_FALSE(directory.Has(planted)) << planted;
  }
  for (const char* mine : {"mine1", "mine2", "mine3", "mine4"}) {
    EXPECT_TRUE(directory.Has(mine)) << mine;
  }
}

TEST(TimeCommands, SetTheControl) {
  ExpectTranscripts({
      {"level 40 120 0\nclock",
       {"40 moves/120 minutes primary time control\n40 moves/120 minutes secondary time control\n",
        "2:00 (Plovix)", "2:00 (opponent).\n40 moves to next time control (Plovix)\n"}},
      {"level 0 5 3\nclock",
       {" game/5 minutes primary time control\nincrement 3 seconds.\n", "Sudden-death"}},
      // Three quarters of 0.10 + 30.00 / 28, as pondering is off.
      {"easy\nlevel 0 0:30 0.1\ntt\n-1", {"time limit 0.87 "}},
      {"level 0 0:30 0.1\ninfo", {"increment 0.10 seconds.\n", "increment 0.10 seconds.\n"}},
      // The operator's second is kept for 28 moves, not for the 1000 of sudden death: three
      // quarters of 1.2 times 3.00 + (300.00 - 28.00) / 28, and at most 272.00 / 4 + 15.25.
      {"easy\nlevel 0 5 3\noperator 1\ntt\n-1", {"time limit 11.43 (+0.00) (1:23)"}},
      {"time 40 120 sd 30 5\nsurplus",
       {"40 moves/120 minutes primary time control\ngame/30 minutes secondary time control\n"
        "increment 5 seconds.\n",
        "20:00"}},
      {"time sd 30\nreset 1", {" game/30 minutes primary", "NOTICE: 1000 moves"}},
      {"time 0 5\nlevel -1 5 0\nclock", {"ERROR", "ERROR", "60 moves to next"}, {"primary"}},
      {"settc 5 1:30 10\ntimeleft 60 7200\nclock",
       {"90:00 (plovix).\n", "10:00 (opponent).\n5 moves", "2:00 (Plovix)", "0:01 (opponent)"}},
      {"operator 2:00\nclock 1", {"reserving 120 seconds", "ERROR:  resetting operator time"}},
      {"st 2.5\nusage -80\ntimebook 600 10",
       {"search time set to 2.50.\n", "set to -50 percent", "ERROR, factor must be"},
       {"span"}},
      {"adaptive 1M 1M 8M 64K 1M\nlevel 60 1 0", {"hash table memory = ", "1536K", "pawn hash"}},
      {"tt\n500\n0\n-1\nsd 1\ntt\n7",
       {"time used? ", "58 moves to next", "White(1): search depth set", "time used? White(1): "}},
  });
}

TEST(Settings, AreLimitedAndReported) {
  ExpectTranscripts({
      {"hash 47K\nhash 48K\nhash 10M\nhashp 15K\nhashp 16K",
       {"ERROR.  Minimum hash table size is 48K bytes.\n", " 48K bytes.\n", " 6M bytes.\n",
        "ERROR.  Minimum pawn hash table size is 16K bytes.\n", " 10K bytes.\n"}},
      {"hash 48K\nhash 900000000000M\nsd 4\ngo",
       {"malloc() failed, not enough memory.\n", " 48K bytes.\n", "time used"}},
      {"extensions check 2\nextensions onerep 0.6",
       {"in-check extension...................1.00", "one-reply extension..................0.50"}},
      {"reduce value 2.5\nselective 2 3\nselective -1 -1",
       {"reduce value    2.0\n", "null depth set to 2/3 (min/max)\n", "null move disabled.\n"}},
      {"mt 12\nmt 0\nsmpmin 30\nsmpnice 0\nsmproot 0",
       {"ERROR - Plovix was compiled with CPUS=8.  mt can not exceed this value.\n"
        "max threads set to 8\n",
        "parallel threads disabled.\n", "minimum thread depth set to 30%\n",
        "SMP keep extra processes when idle\n", "SMP search split at ply > 1\n"}},
      {"rating 0 0\ndrawscore\ncomputer\nrating 0 0\ndrawscore",
       {"draw score set to   -0.20 pawns.\n", "playing a computer!\n", "   0.01 pawns.\n"}},
      {"mode tournament\nmode match\nmode x", {"tournament mode.\n", "normal mode.\n", "usage:"}},
  });
}

TEST(Settings, CannotCrashTheSearchHoweverAbsurd) {
  for (const std::string number : {"-99999999999", "-1", "0", "99999999999"}) {
    std::string input = "mt 2\nsd 4\n";
    for (std::string command : {"extensions check N",
                                "reduce value N",
                                "reduce mindepth N",
                                "selective N N",
                                "smpmin N",
                                "smpgroup N",
                                "noise N",
                                "drawscore N",
                                "operator N",
                                "surplus N",
                                "usage N",
                                "resign N N",
                                "level N N N",
                                "level 1 N N",
                                "time N N N N N",
                                "clock N N",
                                "settc N N N",
                                "timeleft N N",
                                "st N",
                                "sn N",
                                "mn N",
                                "reset N"}) {
      while (CountOf(command, "N") != 0) command.replace(command.find('N'), 1, number);
      input += "new\n" + command + "\ngo\n";
    }
    EXPECT_EQ(CountOf(RunEngine(input), "time used:"), CountOf(input, "\ngo")) << number;
  }
}

}  // namespace
}  // namespace plovix::test
