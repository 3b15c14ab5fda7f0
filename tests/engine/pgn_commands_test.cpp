#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/engine.h"

namespace plovix::test {
namespace {

using testing::HasSubstr;

constexpr const char* kReferee = "/usr/games/pgn-extract";

// With a byte-order mark, CR LF, comments and a second game whose moves would be legal.
constexpr const char* kTwoGames =
    "\xEF\xBB\xBF[Event \"Spring\"]\r\n[EventDate \"?\"]\r\n[White \"Ann\"]\r\n"
    "[WhiteFideId \"7\"]\r\n[Black \"Bo\"]\r\n[Result \"1/2-1/2\"]\r\n\r\n"
    "1.e4{[%clk 1:00:00]}e5 2.Nf3 (2.f4 (2.d4) exf4)Nc6 $1 3.Bb5 a6 4.Ba4 Nf6 5.O-O Be7 6.Re1 "
    "b5\r\n"
    "7.Bb3 d6 8.c3 O-O 9.h3 Nb8 1/2-1/2\r\n\r\n[White \"Cy\"]\r\n\r\n1.d4 h6 *\r\n";

// The last position that "savepos" showed.
std::string PositionIn(const std::string& output) {
  const size_t start = output.rfind("setboard ");
  return output.substr(start, output.find('\n', start) - start);
}

TEST(ReadGame, TakesTheFirstGameAndItsTags) {
  const ScratchDirectory directory;
  directory.Put("in/two.pgn", kTwoGames);
  ExpectOutput(RunEngine(directory, "read in/two.pgn\nsavegame"),
               {"",
                {"e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7 Re1 b5 Bb3 d6 c3 O-O \nh3 Nb8 NOTICE: ",
                 "White(10): [Event \"Spring\"]\n[Site \"?\"]\n[Date \"2",
                 "\"]\n[Round \"?\"]\n[White \"Ann\"]\n[WhiteElo \"\"]\n[Black \"Bo\"]\n"
                 "[BlackElo \"\"]\n[Result \"1/2-1/2\"]\n\n"
                 "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 \n"
                 "7. Bb3 d6 8. c3 O-O 9. h3 Nb8 1/2-1/2\nPGN save complete.\n"}});
}

TEST(ReadGame, StartsWhereTheGameDoes) {
  const ScratchDirectory directory;
  directory.Put("study", "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 9\"]\n9... Kd7 *");
  directory.Put("plain", "1. e4 *");
  directory.Put("reply", "e5");
  directory.Put("trap", "[FEN \"create x 9\"]\n1. e4 *");
  directory.Put("script", "read\n1. d4 d5\nexit\nmn 7");
  const std::string after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq\n";
  for (const Transcript& transcript : std::vector<Transcript>{
           {"read study\nsavepos", {"8/3k4/8/8/8/8/4P3/4K3 w"}},
           {"read study\nread plain\nsavepos", {after_e4}},
           {"setboard 4k3/8/8/8/8/8/4P3/4K3 w\nread plain\nsavepos", {"4k3/8/8/8/4P3/8/8/4K3 b"}},
           {"read plain\nread none\nsavepos", {"file none does not exist.\n", after_e4}},
           {"read plain\nreada reply\nsavegame", {"\n1. e4 e5 *\n"}},
           {"read study\nread trap\nsavepos", {"bad string = \"create\"", after_e4}},
           {"read\ne4 Ke7\n1... e5 1-0\nNf3\nexit\nhistory",
            {"type \"exit\" to terminate.\nread.White(1): illegal move.\nread.Black(1): "
             "read.White(2): read.Black(2): NOTICE: ",
             "    white       black\n  1  e4          e5        \n  2  Nf3         ...\n"}},
           {"input script", {"read.White(2): ", "move number set to 7"}},
       }) {
    ExpectOutput(RunEngine(directory, transcript.input), transcript);
  }
}

TEST(SaveGame, IsValidPgnAndReadsBack) {
  const std::vector<Transcript> games = {
      {"read two.pgn\nremove\nundo\nBg4\nd4", {"8. c3 Bg4 9. d4 1/2-1/2\n"}},
      {"setboard r3k3/8/8/8/3pP3/8/8/4K3 b q e3\ndxe3\nKe2\nO-O-O",
       {"[FEN \"r3k3/8/8/8/3pP3/8/8/4K3 b q e3 0 1\"]\n[SetUp \"1\"]\n\n"
        "1... dxe3 2. Ke2 O-O-O *\n"}},
      {"black\nforce\ne5\nd4",
       {"[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1\"]", "1... e5 2. d4 *"}},
      {"setboard 4k3/8/8/3pP3/8/8/8/4K3 w - d6\nblack\nforce\nd4", {"4K3 b - - 0 1", "1... d4 *"}},
      {"output long\nNf3\nd5\ne4\ndxe4", {"\n1. Nf3 d5 2. e4 dxe4 *"}, {"FEN"}},
      {"e4\ne5\nmn 30\nNf3", {"KQkq - 0 29\"]", "29. e4 e5 30. Nf3 *"}},
      {"e4\ne5\nNf3\nNc6\nmn 1\nBb5", {"\n1. e4 e5 2. Nf3 Nc6 3. Bb5 *"}},
      {"e4\na6\ne5\nd5\nflip\nexd3", {"b KQkq d3 0 3\"]", "3... exd3 *"}},
      {"e4\nwhite\nforce\nd4", {"1. e4 -- 2. d4 *"}},
      {"pgn White A \"B\" C\npgn Site c:\\x\npgn Round 3\\ 4\npgn Event " + std::string(126, 'e') +
           "\"\"\ne4",
       {"e\\\"\"]\n[Site \"c:\\\\x \"]", "[Round \"3\\\\\"]\n[White \"A \\\"B\\\" C \"]"}},
      {"read odd.pgn", {"[White \"\\\"Q\\\" \\\\\"]", "[Result \"*\"]", "1. e4 *"}},
  };
  for (const Transcript& game : games) {
    SCOPED_TRACE(game.input);
    const ScratchDirectory directory;
    directory.Put("two.pgn", kTwoGames);
    directory.Put("odd.pgn", R"([White "\"Q\" \\"] [Result "?"] e4)");
    const std::string played =
        RunEngine(directory, "xboard\nforce\n" + game.input + "\nsavegame ./g.pgn\nsavepos");
    ExpectOutput(directory.Get("g.pgn"), game);
    EXPECT_EQ(PositionIn(RunEngine(directory, "read g.pgn\nsavepos")), PositionIn(played));

    if (FileContent(kReferee).empty()) continue;
    const std::string check = "cd '" + directory.path() + "' && " + kReferee +
                              " -s --quiet --allownullmoves -o accepted g.pgn 2>complaints";
    EXPECT_EQ(std::system(check.c_str()), 0);
    EXPECT_EQ(directory.Get("complaints"), "");
    EXPECT_THAT(directory.Get("accepted"), HasSubstr("[Event "));
  }
}

TEST(SaveGame, ShowsTheGameAsItStandsDuringASearch) {
  const ScratchDirectory directory;
  Engine engine(directory);
  engine.Send("xboard\nforce\ne4\ne5\npost\nnoise 0\nanalyze\n.");
  engine.WaitFor("stat01");
  engine.Send("savegame\nhistory\nexit");
  ExpectOutput(engine.Finish(), {"", {"\n1. e4 e5 *\n", "  1  e4          e5        \n"}});
}

TEST(Saving, AFailedWriteIsReportedAndKeepsTheOldFile) {
  for (const Transcript& transcript : std::vector<Transcript>{
           {"savegame old.cpf", {"unable to open old.cpf for write.\n"}, {"complete"}},
           {"savepos old.cpf", {"unable to open old.cpf for write.\n"}, {"complete"}},
           {"evaluation save old", {"ERROR.  Unable to open old for writing\n"}, {"saving"}},
           {"personality save old",
            {"ERROR.  Unable to open personality file old for writing\n"},
            {"saving"}},
       }) {
    const ScratchDirectory directory;
    directory.Put("old.cpf", "precious");
    ExpectOutput(RunEngine(directory, transcript.input, {.file_size_limit = 40}), transcript);
    EXPECT_EQ(directory.Get("old.cpf"), "precious");
  }
}

}  // namespace
}  // namespace plovix::test
