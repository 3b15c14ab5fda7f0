#include <filesystem>

#include <gmock/gmock.h>

#include "support/engine.h"
#include "tables/compressor.h"
#include "tables/three_men.h"

namespace plovix::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

// In the directory where the engine looks unless it is told another.
void PutTables(const ScratchDirectory& directory, TableFormat format) {
  std::filesystem::create_directory(directory.PathOf("TB"));
  ASSERT_TRUE(WriteThreeManTables(directory.PathOf("TB"), format));
}

// With too shallow a search to win or hold any of these endings by itself.
std::string StartFrom(const std::string& fen) {
  return "xboard\neasy\nsd 2\negtb\nsetboard " + fen;
}

std::string NextMove(Engine& engine) {
  engine.Send("go");
  return engine.RestOfLine("move ");
}

// The engine plays both sides. Returns the plies played, the mate being the last.
int PlayToMate(Engine& engine, int limit) {
  int plies = 1;
  while (!NextMove(engine).ends_with('#') && plies < limit) ++plies;
  return plies;
}

class TableFiles : public testing::TestWithParam<TableFormat> {
 protected:
  void SetUp() override { PutTables(directory, GetParam()); }

  ScratchDirectory directory;
};

INSTANTIATE_TEST_SUITE_P(Tablebases, TableFiles,
                         testing::Values(TableFormat::kRaw, TableFormat::kCompressed),
                         [](const auto& test) { return test.index == 0 ? "Raw" : "Compressed"; });

TEST_P(TableFiles, AreReportedAndShowTheirLine) {
  const std::string output = RunEngine(directory, "egtb\nsetboard 8/k1P5/2K5/8/8/8/8/8 w\negtb");
  ExpectOutput(output, {"",
                        {"EGTB access enabled\nusing tbpath=./TB\n3 piece tablebase files found\n",
                         "1. c8=R! Ka6 2. Ra8#\n"}});
  EXPECT_EQ(CountOf(output, "\n267kb of RAM used for TB indices and decompression tables\n"),
            GetParam() == TableFormat::kCompressed ? 1 : 0);
}

TEST_P(TableFiles, WinTheLongestEndingsByTheShortestWayWithEitherColour) {
  const std::pair<std::string, int> cases[] = {
      {"7K/6Q1/8/8/2k5/8/8/8 w", 10}, {"8/8/8/2K5/8/8/6q1/7k b", 10},
      {"8/8/3R4/8/4k3/8/8/K7 w", 16}, {"k7/8/8/4K3/8/3r4/8/8 b", 16},
      {"8/8/8/6k1/8/8/1P5K/8 w", 28}, {"8/1p5k/8/8/6K1/8/8/8 b", 28},
  };
  for (const auto& [fen, moves] : cases) {
    Engine engine(directory);
    engine.Send(StartFrom(fen));
    EXPECT_EQ(PlayToMate(engine, 2 * moves), 2 * moves - 1) << fen;
    engine.Finish();
  }
}

TEST_P(TableFiles, HoldADrawThatOnlyOneMoveKeeps) {
  for (const auto& [fen, only_move] :
       {std::pair{"8/4k3/4P3/4K3/8/8/8/8 b", "Ke8"}, {"8/8/8/8/4k3/4p3/4K3/8 w", "Ke1"}}) {
    Engine engine(directory);
    engine.Send(StartFrom(fen));
    EXPECT_EQ(NextMove(engine), only_move);
    // The side with the pawn plays on for a mistake, which never comes.
    for (int move = 0; move < 120; ++move) engine.Send("go");
    engine.Send("ping 1");
    ExpectOutput(engine.WaitFor("pong 1"), {fen, {"1/2-1/2"}, {"1-0", "0-1", "#"}});
    engine.Finish();
  }
}

TEST_P(TableFiles, MayVanishInTheMiddleOfAGame) {
  Engine engine(directory);
  engine.Send(StartFrom("8/8/4K3/4P3/8/8/8/k7 w") + "\nsd 8");
  NextMove(engine);
  // The pawn's table is open by now and the queen's is not; "cache" then closes all.
  std::filesystem::remove_all(directory.PathOf("TB"));
  for (int ply = 0; ply < 5; ++ply) NextMove(engine);
  engine.Send("cache 1M");
  EXPECT_LT(PlayToMate(engine, 100), 100);
  engine.Finish();
}

TEST(Tablebases, CommandsSetTheCacheAndTheLimit) {
  const ScratchDirectory directory;
  PutTables(directory, TableFormat::kRaw);
  const std::string position = "ponder off\nsd 2\nsetboard 8/8/3R4/8/4k3/8/8/K7 w\n";
  const std::string fallback =
      "ERROR:  unable to malloc specified cache size, using default\n"
      "EGTB cache memory =    1M bytes.\n";
  const Transcript transcripts[] = {
      {"tbpath nowhere\negtb\ntbpath nowhere,TB\negtb 2\n" + position + "go",
       {"0 piece tablebase files found", "3 piece tablebase files found", "mate in 16 moves."}},
      {"egtb\negtb 2\n" + position + "go", {"EGTBprobes=0"}, {"mate in"}},
      {"cache 4M\ninfo", {"EGTB cache memory =    4M bytes.\n", "EGTB cache memory =         4M"}},
      {"cache -1\ncache 99999999999M\negtb\n" + position + "egtb", {fallback, fallback, "#\n"}},
      {"cache\negtb\n" + position + "egtb", {"EGTB cache memory =     0 bytes.\n"}, {"ERROR", "#"}},
  };
  for (const Transcript& transcript : transcripts) {
    ExpectOutput(RunEngine(directory, transcript.input), transcript);
  }
}

TEST(Tablebases, CommandsAreRefusedDuringASearch) {
  const ScratchDirectory directory;
  Engine engine(directory, {.terminal = true});
  engine.Send("ponder off\nst 500\ngo\negtb\ncache 2M\n?");
  ExpectOutput(
      engine.WaitFor("time used:"),
      {"", {"command not legal now.", "command not legal now."}, {"EGTB access", "EGTB cache"}});
}

TEST(Tablebases, ABadFileEndsTheProgram) {
  const std::string table(25629, 0);
  const std::string good = Compress(table);
  const struct {
    std::string name;
    std::string content;
    std::string message;
  } cases[] = {
      {"kqk.nbw", table.substr(1), "./TB/kqk.nbw corrupted 25629 25629 25628"},
      {"kqk.nbb.emd", good, "./TB/kqk.nbb.emd corrupted 28644 28644 25629"},
      {"krnkbn.0.nbb.emd", good, "./TB/krnkbn.0.nbb.emd corrupted 1073741824 120485680 12814"},
      {"kqk.nbw.emd", good.substr(0, 79), "Unable to read ./TB/kqk.nbw.emd - read error"},
      {"kqk.nbw.emd", good.substr(0, 90),
       "Unable to read ./TB/kqk.nbw.emd - short read, the file ends within its header"},
      {"kqk.nbw.emd", "?" + good.substr(1), "Unable to read ./TB/kqk.nbw.emd - file broken"},
      {"kqk.nbw.emd", Compress(table, 12), "./TB/kqk.nbw.emd: Unsupported block size 4096"},
  };
  for (const auto& [name, content, message] : cases) {
    const ScratchDirectory directory;
    directory.Put("TB/" + name, content);
    Engine engine(directory);
    engine.Send("egtb");
    EXPECT_THAT(engine.Finish(1), EndsWith("\n*** " + message + "\n"));
  }
}

// Tables are found by their names, and whatever has such a name may lie there: what leads to the
// log or the game that the engine is writing is no table, and is passed over as missing. A long
// path of directories that are not there, or are named again, is passed over as quickly.
TEST(Tablebases, AreLookedForOnlyWhereTheyCanBe) {
  const ScratchDirectory directory;
  PutTables(directory, TableFormat::kRaw);
  for (const auto& [table, target] :
       {std::pair{"TB/kqk.nbw", "../log.001"}, std::pair{"TB/kqk.nbb", "../game.001"}}) {
    std::filesystem::remove(directory.PathOf(table));
    std::filesystem::create_symlink(target, directory.PathOf(table));
  }
  std::string path = "tbpath ";
  for (int entry = 0; entry < 10000; ++entry) path += "x,TB,";
  Engine engine(directory);
  engine.Send(path + "\negtb\nsetboard 8/8/3R4/8/4k3/8/8/K7 w\nsd 2\ngo");
  ExpectOutput(engine.Finish(), {"", {"\n3 piece tablebase files found\n", "mate in 16 moves."}});
  // Every name of every table tried in every directory took a minute.
  EXPECT_LT(engine.cost().wall, 10);
}

// With tables that contradict each other, no move may seem to keep the win.
TEST(Tablebases, TheEngineStillMovesWhenTheTablesCondemnEveryMove) {
  const ScratchDirectory directory;
  directory.Put("TB/kqk.nbw", std::string(25629, 120));
  directory.Put("TB/kqk.nbb", std::string(28644, 0));
  EXPECT_THAT(RunEngine(directory, StartFrom("7K/6Q1/8/8/2k5/8/8/8 w") + "\ngo"),
              HasSubstr("\nmove "));
}

}  // namespace
}  // namespace plovix::test
