#include <filesystem>
#include <map>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/books.h"
#include "support/engine.h"

namespace plovix::test {
namespace {

using testing::HasSubstr;
using testing::Not;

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
           {"read study\nread trap\nsavegame",
            {"ERROR.  illegal FEN tag, game skipped (line 2)\n",
             "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 1\"]\n[SetUp \"1\"]\n\n1... Kd7 *\n"},
            {"bad string", "e4"}},
           {"read\ne4 Ke7\n1... e5 1-0\nNf3\nexit\nhistory",
            {"type \"exit\" to terminate.\nread.White(1): illegal move.\nread.Black(1): "
             "read.White(2): read.Black(2): NOTICE: ",
             "    white       black\n  1  e4          e5        \n  2  Nf3         ...\n"}},
           {"input script", {"read.White(2): ", "move number set to 7"}},
       }) {
    ExpectOutput(RunEngine(directory, transcript.input), transcript);
  }
}

// The three readers of games, each over the same file: the game as "read" leaves it and saves it,
// the book builder's count of moves, and the annotated copy with what another program makes of it.
struct ReadThreeWays {
  explicit ReadThreeWays(const std::string& game) {
    directory.Put("g.pgn", game);
    console = RunEngine(directory,
                        "read g.pgn\nsavepos\nsavegame r.pgn\nbook create g.pgn 60\n"
                        "annotate g.pgn w 999 1 0.01");
    position = PositionIn(console);
    saved = directory.Get("r.pgn");
    const size_t parsed = console.find("parsed ");
    book = console.substr(parsed, console.find("discarded") - parsed);
    annotated = directory.Get("g.pgn.can");
    if (HasPgnExtract()) verdict = PgnExtract(directory, "--allownullmoves -r g.pgn.can");
  }

  // Nothing to say where the other program is missing.
  void ExpectOneSoundGame() const {
    if (!verdict) return;
    EXPECT_THAT(*verdict, HasSubstr("1 game matched out of 1"));
    EXPECT_THAT(*verdict, Not(HasSubstr("Line number")));
  }

  ScratchDirectory directory;
  std::string console;
  std::string position;
  std::string saved;
  std::string book;
  std::string annotated;
  std::optional<std::string> verdict;
};

TEST(PgnReaders, PassOverGlyphsAndLoseNoMove) {
  const auto game = [](const std::string& glyph) {
    return "[Event \"E\"]\n[Site \"S\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 " + glyph +
           " Nc6 3. Bb5 a6 " + glyph + " 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 1-0\n";
  };
  const ReadThreeWays plain(game(""));
  EXPECT_EQ(plain.position,
            "setboard r1bqk2r/2ppbppp/p1n2n2/1p2p3/4P3/1B3N2/PPPP1PPP/RNBQR1K1 b kq");
  for (const char* glyph : {// Signs, and the numbers of the glyphs.
                            "+/-", "-/+", "+-", "-+", "+/=", "=/+", "+=", "=+", "=", "\u221e",
                            "\u00b1", "\u2213", "\u2a72", "!?", "$14", "14. ...",
                            // Words that name no square.
                            "e.p.", "N", "TN", "RR", "D", "12.TN", "Diagram",
                            // Forms of moves that name no square, and fit no move here.
                            "Kx", "Q", "Bad"}) {
    SCOPED_TRACE(glyph);
    const ReadThreeWays read(game(glyph));
    EXPECT_EQ(read.position, plain.position);
    EXPECT_EQ(read.book, "parsed 13 moves (1 games).\nfound 0 errors during parsing.\n");
    EXPECT_EQ(read.annotated, plain.annotated);
    read.ExpectOneSoundGame();
  }
  if (!HasPgnExtract()) GTEST_SKIP() << kWithoutPgnExtract;
}

// Forms such as "ed" or "Nbd" name no square, and are moves all the same.
TEST(PgnReaders, KeepMovesThatNameNoSquare) {
  const std::string tags = "[Event \"E\"]\n[Site \"S\"]\n[Result \"*\"]\n\n";
  const ReadThreeWays full(tags +
                           "1. e4 d5 2. exd5 Qxd5 3. Nc3 Qd8 4. d4 Nf6 5. Nf3 Nbd7 6. Bd3 e6 "
                           "7. O-O Be7 8. Re1 O-O *\n");
  const ReadThreeWays brief(tags +
                            "1. e4 d5 2. ed Qxd5 3. Nc3 Qd8 4. d4 Nf6 5. Nf Nbd 6. Bd3 e6 "
                            "7. 0-0 Be7 8. Re o-o *\n");
  EXPECT_EQ(full.book, "parsed 16 moves (1 games).\nfound 0 errors during parsing.\n");
  EXPECT_EQ(brief.book, full.book);
  EXPECT_EQ(brief.position, full.position);
  EXPECT_EQ(brief.annotated, full.annotated);
}

// A word that names a square is meant as a move, and so is castling however it is spelt. Where it
// is no legal move, each reader says so and gives up the rest of the game, which would go on from a
// position that the game never reached.
TEST(PgnReaders, StopAtAWordThatIsNoLegalMove) {
  for (const std::string word : {"Ze4", "Nf3+", "Nf6", "O-O", "0-0", "OO", "0-O", "o-0-0"}) {
    SCOPED_TRACE(word);
    const ReadThreeWays read("[Site \"S\"]\n1. e4 e5\n2. " + word + " Nc6 3. Nf3 *\n");
    const std::string skipped =
        "ERROR.  move " + word + " is illegal, rest of game skipped (line 3)\n";
    EXPECT_EQ(read.position, "setboard rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq");
    EXPECT_THAT(read.saved, HasSubstr("\n1. e4 e5 *\n"));
    ExpectOutput(
        read.console,
        {"",
         {"e4 e5 \n" + skipped + "NOTICE: ", "ERROR!  move 2: " + word + " is illegal (line 3)\n",
          "parsed 2 moves (1 games).\nfound 1 errors during parsing.\n",
          "Black(1): e5\n" + skipped}});
    EXPECT_THAT(read.annotated, HasSubstr("  1.      e4      e5\n\n       * \n"));
  }

  // "E5" names no square and is passed over, so Black would play White's moves.
  const ReadThreeWays shifted("[Site \"S\"]\n1. e4 E5 2. Nf3 Nc6 3. Bb5 a6 *\n");
  const std::string skipped = "ERROR.  move Nf3 is illegal, rest of game skipped (line 2)\n";
  EXPECT_EQ(shifted.position, "setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq");
  ExpectOutput(shifted.console,
               {"", {"e4 \n" + skipped, "ERROR!  move 1: Nf3 is illegal (line 2)\n", skipped}});
}

// A game whose set-up is refused would be played from a position that it never had. Each reader
// skips it whole, tags and all, and says so.
TEST(PgnReaders, SkipAGameWhoseSetUpIsRefused) {
  for (const std::string fen :
       {"8/8/8/8/8/8/4k3/8 w - - 0 1",
        // A shuffled back rank, with the castling of the normal one.
        "bnrkqbrn/pppppppp/8/8/8/8/PPPPPPPP/BNRKQBRN w KQkq - 0 1", "create x 9"}) {
    SCOPED_TRACE(fen);
    const ReadThreeWays read(
        "[Event \"Refused\"]\n[Site \"S\"]\n[FEN \"" + fen +
        "\"]\n\n1. Nc3 d6 1-0\n\n[Event \"Next\"]\n[Site \"S\"]\n\n1. e4 e5 *\n");
    const std::string skipped = "ERROR.  illegal FEN tag, game skipped (line 5)\n";
    ExpectOutput(read.console, {"", {skipped, skipped, skipped}, {"Illegal position", "Nc3"}});
    EXPECT_EQ(read.position, "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    ExpectOutput(read.saved, {"", {"[Event \"?\"]", "\n*\n"}, {"Refused", "FEN", "Nc3"}});
    EXPECT_EQ(read.book, "parsed 2 moves (2 games).\nfound 1 errors during parsing.\n");
    ExpectOutput(read.annotated, {"", {"[Event \"Next\"]", "e4      e5"}, {"Refused", "Nc3"}});
    read.ExpectOneSoundGame();
  }
  if (!HasPgnExtract()) GTEST_SKIP() << kWithoutPgnExtract;
}

// The pass that "savegame" writes, and "Z0" and "0000", which other programs write for one.
TEST(PgnReaders, PlayPasses) {
  const ScratchDirectory directory;
  RunEngine(directory, "xboard\nforce\ne4\ne5\nNf3\nwhite\nforce\nBb5\na6\nsavegame g.pgn");
  const std::string saved = directory.Get("g.pgn");
  const std::string moves = "1. e4 e5 2. Nf3 -- 3. Bb5 a6 *";
  const size_t pass = saved.find(moves);
  ASSERT_NE(pass, std::string::npos) << saved;
  for (const char* spelling : {"--", "Z0", "2... Z0", "2...Z0", "0000", "2... 0000", "2...0000"}) {
    SCOPED_TRACE(spelling);
    const ReadThreeWays read(std::string(saved).replace(pass + moves.find("--"), 2, spelling));
    EXPECT_EQ(read.position, "setboard rnbqkbnr/1ppp1ppp/p7/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq");
    EXPECT_THAT(read.saved, HasSubstr(moves));
    EXPECT_EQ(read.book, "parsed 5 moves (1 games).\nfound 0 errors during parsing.\n");
    EXPECT_THAT(read.annotated, HasSubstr("  2.     Nf3      --\n  3.     Bb5      a6\n"));
    read.ExpectOneSoundGame();
  }

  // A side in check may not pass: each reader ends the game there.
  const ReadThreeWays checked("[Site \"S\"]\n1. e4 f5 2. Qh5+ -- 3. Qe5 *\n");
  const std::string skipped = "ERROR.  move -- is illegal, rest of game skipped (line 2)\n";
  EXPECT_EQ(checked.position, "setboard rnbqkbnr/ppppp1pp/8/5p1Q/4P3/8/PPPP1PPP/RNB1KBNR b KQkq");
  ExpectOutput(checked.console,
               {"",
                {"e4 f5 Qh5+ \n" + skipped, "ERROR!  move 2: -- is illegal (line 2)\n",
                 "parsed 3 moves (1 games).\nfound 1 errors during parsing.\n", skipped}});
  EXPECT_THAT(checked.annotated, Not(HasSubstr("Qe5")));
  if (!HasPgnExtract()) GTEST_SKIP() << kWithoutPgnExtract;
}

// Each game of a file has its own tags and result, and nothing of the game before it. Typed moves,
// and those that "reada" adds, keep the tags of the game in progress.
TEST(PgnReaders, GiveEachGameOfAFileItsOwnTags) {
  const ReadThreeWays read(
      "[Event \"A\"] [Site \"s\"] [Round \"7\"] [White \"Alice\"] [Black \"Bob\"] "
      "[Result \"1-0\"] 1. e4 e5 1-0\n[Event \"B\"]\n1. d4 d5 *\n");
  const std::string untagged =
      "[Round \"?\"]\n[White \"unknown\"]\n[WhiteElo \"\"]\n[Black \"Plovix 22.0 QV\"]\n"
      "[BlackElo \"\"]\n[Result \"*\"]\n";
  ExpectOutput(read.annotated,
               {"",
                {"[Round \"7\"]\n[White \"Alice\"]", "[Result \"1-0\"]", "       1-0 \n",
                 "[Event \"B\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n" + untagged,
                 "  1.      d4      d5\n\n       * \n"}});
  // For want of a result, the second game counts as won by both sides.
  const std::map<uint64_t, StoredMove> book = ReadBook(read.directory.Get("book.bin"));
  EXPECT_EQ(book.at(KeyOfLine("e4")).status, 0x80000001);
  EXPECT_EQ(book.at(KeyOfLine("d4")).status, 0xA0000001);
  EXPECT_THAT(read.saved, HasSubstr("[White \"Alice\"]"));
  EXPECT_THAT(read.saved, HasSubstr("\n1. e4 e5 1-0\n"));

  read.directory.Put("b.pgn", "1. d4 d5 *\n");
  read.directory.Put("marked.pgn", "1. d4 d5 0-1\n");
  read.directory.Put("more.pgn", "2. Nf3 Nc6 *\n");
  for (const Transcript& transcript : std::vector<Transcript>{
           {"read g.pgn\nread b.pgn\nsavegame",
            {"[Event \"?\"]\n[Site \"?\"]\n", "\"]\n" + untagged + "\n1. d4 d5 *\n"},
            {"Alice", "1-0"}},
           {"read g.pgn\nread marked.pgn\nsavegame", {"[Result \"0-1\"]\n\n1. d4 d5 0-1\n"}},
           {"read g.pgn\nreada more.pgn\nsavegame",
            {"[White \"Alice\"]", "[Result \"*\"]\n\n1. e4 e5 2. Nf3 Nc6 *\n"}},
           {"pgn White Carl\nread\n[Black \"Dora\"] e4\nexit\nsavegame",
            {"[White \"Carl \"]\n[WhiteElo \"\"]\n[Black \"Dora\"]", "\n1. e4 *\n"}},
           {"pgn White Carl\nread b.pgn\nsavegame", {"[White \"unknown\"]"}, {"Carl"}},
       }) {
    SCOPED_TRACE(transcript.input);
    ExpectOutput(RunEngine(read.directory, transcript.input), transcript);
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

    if (!HasPgnExtract()) continue;
    EXPECT_EQ(PgnExtract(directory, "-s --quiet --allownullmoves -o accepted g.pgn"), "");
    EXPECT_THAT(directory.Get("accepted"), HasSubstr("[Event "));
  }
  if (!HasPgnExtract()) GTEST_SKIP() << kWithoutPgnExtract;
}

TEST(SaveGame, ShowsTheGameAsItStandsDuringASearch) {
  const ScratchDirectory directory;
  Engine engine(directory);
  engine.Send("xboard\nforce\ne4\ne5\npost\nnoise 0\nanalyze\n.");
  engine.WaitFor("stat01");
  engine.Send("savegame\nhistory\nexit");
  ExpectOutput(engine.Finish(), {"", {"\n1. e4 e5 *\n", "  1  e4          e5        \n"}});
}

// On a full disk the file opens and the writing fails, and the message says so.
TEST(Saving, AFailedWriteIsReportedAndKeepsTheOldFile) {
  for (const Transcript& transcript : std::vector<Transcript>{
           {"savegame old.cpf", {"writing old.cpf failed.\n"}, {"complete", "for write"}},
           {"savepos old.cpf", {"writing old.cpf failed.\n"}, {"complete", "for write"}},
           {"evaluation save old", {"ERROR.  Writing old.cpf failed\n"}, {"saving", "for writing"}},
           {"personality save old",
            {"ERROR.  Writing personality file ./old.cpf failed\n"},
            {"saving", "for writing"}},
       }) {
    const ScratchDirectory directory;
    directory.Put("old.cpf", "precious");
    ExpectOutput(RunEngine(directory, transcript.input, {.file_size_limit = 40}), transcript);
    EXPECT_EQ(directory.Get("old.cpf"), "precious");
  }
}

// A device that takes nothing opens, and a file in a directory that is not there, or in the place
// of a directory, does not. Each message names the file that was tried.
TEST(Saving, TellsAFileThatWouldNotOpenFromOneThatTookNothing) {
  const ScratchDirectory directory;
  std::filesystem::create_directory(directory.PathOf("p.cpf"));
  std::filesystem::create_directory(directory.PathOf("e.cpf"));
  ExpectOutput(RunEngine(directory,
                         "savegame /dev/full\nsavepos /dev/full\nlog 5 /dev/full\n"
                         "savegame none/g.pgn\nsavepos none/p\nlog 5 none/l\n"
                         "personality save p\nevaluation save e"),
               {"",
                {"writing /dev/full failed.\n", "writing /dev/full failed.\n",
                 "writing /dev/full failed.\n", "unable to open none/g.pgn for write.\n",
                 "unable to open none/p for write.\n", "unable to open none/l for write.\n",
                 "ERROR.  Unable to open personality file ./p.cpf for writing\n",
                 "ERROR.  Unable to open e.cpf for writing\n"},
                {"complete", "saving"}});
}

}  // namespace
}  // namespace plovix::test
