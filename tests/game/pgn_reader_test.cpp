/*
 * Feeds PGN text to PgnReader and checks the moves, suggestions, play values, tags and start
 * positions that come back. The text arrives through a scratch file, held by Pgn, or through a
 * callback that hands out lines. NextGame comes before ReadPGN and fills the pgn_ variables, which
 * lie outside the reader and are shared by all readers. Items runs a whole input through both
 * calls and folds the result into one string to compare.
 */
#include "game/pgn_reader.h"

#include <utility>

#include <gtest/gtest.h>

#include "game/pgn_tags.h"
#include "support/positions.h"
#include "support/scratch.h"

namespace plovix::test {
namespace {

class Pgn {
 public:
  // file_ is opened from a path that directory_ makes, and reader_ is built on file_, so the
  // members must be declared in this order. They go in reverse: the reader first and the directory
  // last.
  explicit Pgn(const std::string& text) : file_(File::Open(directory_.Put("a.pgn", text), "r")) {}
  PgnReader* operator->() { return &reader_; }

 private:
  ScratchDirectory directory_;
  File file_;
  PgnReader reader_{file_};
};

// Moves with their play values, suggestions in angle brackets, and a bar at the end of each game.
std::string Items(const std::string& text, Suggestions suggestions = Suggestions::kSkip) {
  Pgn pgn(text);
  std::string items;
  while (pgn->NextGame()) {
    for (PgnItem item; (item = pgn->ReadPGN(suggestions)) != PgnItem::kEndOfGame;) {
      items += item == PgnItem::kMove ? pgn->text() : "<" + pgn->text() + ">";
      // The value is asked for when the move has just been returned, so the reader must already
      // have looked at the comment behind it. That look ends with the line: "Nc6\n{play 9}" gives
      // no value.
      if (pgn->pgn_play_value() != 0) items += ":" + std::to_string(pgn->pgn_play_value());
      items += " ";
    }
    items += "|";
  }
  return items;
}

TEST(PgnReader, FindsEveryMoveAndTheEndOfEveryGame) {
  // A bar marks each game, even an empty one: a second Event tag starts a new game, so "[Event
  // \"a\"]\n[Event \"b\"]" begins with a bare bar. Empty input has no game and so no bar.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"1.e4 1...e5 2. Nf3!? $1 Nc6$14 3. ... O-O 10.0-0-0+ 0-0",
       "e4 e5 Nf3!? Nc6 O-O 0-0-0+ 0-0 |"},
      {"e4{good}e5(c5 (e6 {a ) b} d4)Nf3)Nf3{see (note [ref]}{[%clk 0:01]}d6", "e4 e5 Nf3 d6 |"},
      {"e4 {one\n[Event \"two\"] 1-0\n} e5 ; Nf3 {\n% Nc3\nd4 (d3 ; )\n) d5", "e4 e5 d4 d5 |"},
      {"e4 1-0 d4 0-1 c4 1/2-1/2 f4* g4", "e4 |d4 |c4 |f4 |g4 |"},
      {"\xEF\xBB\xBF[Event \"a\"]\r\n\r\n1. e4\r\n[Site \"b\"][Round \"1\"] 1. d4 *\r\n",
       "e4 |d4 |"},
      {"[Event \"a\"]\n[Event \"b\"]\n[no quotes]\ne4 ) } e5 {open", "|e4 e5 |"},
      {std::string(509, ' ') + "Nbd2" + std::string(5000, ' ') + "e5", "Nbd2 e5 |"},
      {"e4 {play 40} e5 {good} Nf3{play 7} Nc6\n{play 9}", "e4:40 e5 Nf3:7 Nc6 |"},
      {"1. e4 +/- e5 2. -- -+ 2... \u00b1 Nc6 = e.p. N \u221e 3. Nf3 +- 3... -- 1/2-1/2",
       "e4 e5 -- Nc6 Nf3 -- |"},
      {"1. e4 TN e5 2. Z0 RR D Ze4 2... Nc6 12.Z0 ed Nbd N5 Q Bx o-o Diagram exit end",
       "e4 e5 -- Ze4 Nc6 -- ed Nbd N5 Q Bx o-o exit end |"},
      // The pass of UCI, and castling however it is spelt; zeros alone are a number.
      {"0000 10.0000 10...0000 10000 1.0000+ e4", "-- -- -- e4 |"},
      {"OO 9.0-O O-0-0+ 10.o-0!? OOO 00 000 O 0-0-0-0", "OO 0-O O-0-0+ o-0!? OOO |"},
  };
  for (const auto& [text, items] : cases) EXPECT_EQ(Items(text), items) << text;
}

TEST(PgnReader, LosesNothingOfAFileWithoutLineFeeds) {
  // Lines end in a carriage return alone, so to a reader that looks for line feeds the 2.5 million
  // bytes are one line. Each round opens with tags after moves and so makes one game.
  std::string text;
  std::string items;
  while (text.size() < 2500000) {
    text += "[Event \"" + std::string(100, 'a') + " [b] c\"]\r[Site \"d\"]\r1. e4 {play 5} e5\r";
    items += "e4:5 e5 |";
  }
  // EXPECT_EQ would print both long strings on a failure.
  EXPECT_TRUE(Items(text) == items);
}

// "(1. d4 d5 (Nf6))" yields d4 alone, without its number and without the inner variation, while a
// comment keeps the number: "2.Nf3". "{intro}" and "{12 $3}" yield nothing.
TEST(PgnReader, ReportsTheFirstWordOfEachCommentAndVariation) {
  EXPECT_EQ(
      Items("{intro} e4 (1. d4 d5 (Nf6)) {12 $3} c5{2.Nf3 is next}(0-0) *", Suggestions::kReport),
      "e4 <d4> c5 <2.Nf3> <0-0> |");
}

TEST(PgnReader, GivesUpOnACommentThatNeverCloses) {
  const std::string text = "e4\n{lost" + std::string(99, '\n') + "words\ne5";
  EXPECT_EQ(OutputOf([&] { EXPECT_EQ(Items(text), "e4 e5 |"); }),
            "ERROR.  comment spans over 100 lines, starting at line 2\n");
}

TEST(PgnReader, MatchesWholeTagNames) {
  Pgn pgn(
      "[Event \"Open\"]\n[EventDate \"2001\"]\n[White \"A \\\"B\\\" [C]\"]\n[WhiteElo \"2000\"]\n"
      "[WhiteFideId \"7\"]\n[Site \"" +
      std::string(300, 'x') + "\"]\ne4 *\n[Event \"Later\"]\nd4");
  ASSERT_TRUE(pgn->NextGame());
  while (pgn->ReadPGN() != PgnItem::kEndOfGame) continue;
  EXPECT_EQ(pgn_event, "Open");
  // EventDate must not be taken for Event or Date, so the date keeps its initial value.
  EXPECT_EQ(pgn_date, "????.??.??");
  EXPECT_EQ(pgn_white, "A \\\"B\\\" [C]");
  EXPECT_EQ(pgn_white_elo, "2000");
  EXPECT_EQ(pgn_site, std::string(kMaxTagLength, 'x'));
  EXPECT_EQ(pgn->line_number(), 7);
}

// A game of a file has the tags that it brings, and those of no game before it; typed moves add to
// the game in progress, whose tags were set by hand.
TEST(PgnReader, StartsEachGameOfAFileFromTheInitialTags) {
  Pgn pgn("[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\ne4 1-0\n[Event \"E\"]\nd4 d5\n");
  ASSERT_TRUE(pgn->NextGame());
  EXPECT_EQ(pgn_white + pgn_black + pgn_result, "AB1-0");
  // The mark is the result found among the moves, not the Result tag, so it stays empty until the
  // moves are read.
  EXPECT_EQ(pgn->result_mark(), "");
  while (pgn->ReadPGN() != PgnItem::kEndOfGame) continue;
  EXPECT_EQ(pgn->result_mark(), "1-0");
  ASSERT_TRUE(pgn->NextGame());
  EXPECT_EQ(pgn_event + pgn_white + pgn_black + pgn_result, "Eunknown" + EngineName() + "*");
  EXPECT_EQ(pgn->result_mark(), "");
  EXPECT_FALSE(pgn->NextGame());
  // A NextGame that finds no game leaves the tags of the last one.
  EXPECT_EQ(pgn_event, "E");

  pgn_white = "typed";
  bool given = false;
  PgnReader typed([&](std::string& line) {
    line = "[Black \"C\"] e4";
    // exchange returns the old value, so the callback gives its line once and then reports the
    // end.
    return !std::exchange(given, true);
  });
  ASSERT_TRUE(typed.NextGame());
  EXPECT_EQ(pgn_white + pgn_black, "typedC");
}

TEST(PgnReader, AFenTagHoldsForItsOwnGameAlone) {
  const std::string ending = "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1";
  Pgn pgn("[FEN \"" + ending + "\"]\nKd7 Kd2\n[FEN \"create x 9\"]\ne4\n[Event \"c\"]\nd4");
  ASSERT_TRUE(pgn->NextGame());
  EXPECT_EQ(FenText(pgn->start().value(), 1), ending);
  // The moves of the game before were not read, so NextGame has to pass over them. A FEN that
  // cannot be set up leaves start() empty, and the game after it begins from the usual position
  // again.
  ASSERT_TRUE(pgn->NextGame());
  EXPECT_FALSE(pgn->start());
  ASSERT_TRUE(pgn->NextGame());
  EXPECT_EQ(FenText(pgn->start().value(), 1), kStartFen);
  EXPECT_FALSE(pgn->NextGame());
}

TEST(PgnReader, AsksForALineOnlyWhenItNeedsOne) {
  int lines = 0;
  PgnReader reader([&](std::string& line) {
    line = "e4 e5";
    return ++lines < 3;
  });
  ASSERT_TRUE(reader.NextGame());
  for (const int expected : {1, 1, 2, 2, 3, 3}) {
    reader.ReadPGN();
    EXPECT_EQ(lines, expected);
  }
}

TEST(PgnReader, TurnsWordsIntoLegalMoves) {
  SetUpFen(kBusyMiddlegame);
  const auto read = [](const char* text) { return ReadNextMove(root_tree, text, 0, kWhite); };
  EXPECT_EQ(read("10.0-0"), MoveOf("O-O"));
  EXPECT_EQ(read("12...Nxf7!?"), MoveOf("Nxf7"));
  // A result, a pass, a plain word and a move that cannot be played all give kNoMove, so callers
  // cannot tell them apart by the return value.
  for (const char* text : {"", "1-0", "1/2-1/2", "--", "exit", "Nf8"}) {
    EXPECT_EQ(read(text), kNoMove) << text;
  }
}

}  // namespace
}  // namespace plovix::test
