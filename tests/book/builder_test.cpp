/*
 * Runs the book builder on small PGN texts in an empty directory, and checks the report it prints,
 * the records in the book and the files left behind. The expected figures follow from the games
 * each test composes, so a change to their moves or number changes the figures too. A build
 * replaces the book instead of adding to it, which is why tests that compare builds first keep the
 * old bytes in a string.
 */
#include <filesystem>

#include <gmock/gmock.h>

#include "book/book_file.h"
#include "book_fixture.h"
#include "support/engine.h"

namespace plovix::test {
namespace {

using BookBuilder = BookTest;
using testing::HasSubstr;

TEST_F(BookBuilder, CombinesTheGamesOfEachMove) {
  const std::string output =
      Build("d4 before any tag\n" + PgnGames(3, "1. e4 e5!? 2. Nf3?? Nc6 3. Bb5", "1-0") +
                PgnGames(1, "1. Nf3!! e5 2. e4 Nc6!=", "1/2-1/2") + PgnGames(1, "1. d4", "0-1") +
                "[Site \"no result\"]\n1. c4",
            {.max_ply = 4});
  // The six games have 15 + 4 + 1 + 1 = 21 moves. The three Bb5 at ply 5 are discarded, which
  // leaves 18, and the loose d4 before the first tag is not counted. The cluster of 4 is the first
  // moves e4, Nf3, d4 and c4.
  ExpectOutput(output, {"",
                        {"parsing pgn move file (100k moves/dot)\nS  <done>\n"
                         "merging sorted files (1) (100k/dot)\n\n\nparsed 18 moves (6 games).\n"
                         "found 0 errors during parsing.\ndiscarded 3 moves (maxply=4).\n"
                         "discarded 0 moves (minplayed=0).\ndiscarded 0 moves (win/lose=0.0%).\n"
                         "book contains 9 unique positions.\ndeepest book line was 4 plies.\n"
                         "longest cluster of moves was 4.\ntime used:  "}});
  // The low digits count games. Both move orders reach the position before Nc6, so it has 4, yet
  // e4 e5 Nf3 has only 3: the move that completes the other order, Nf3 e5 e4, is a record of its
  // own. That makes nine records and not eight. Bb5 has none, and reads as 0.
  const std::pair<const char*, uint32_t> records[] = {
      {"e4", 0x80000003},  {"e4 e5", 0x8A000003},   {"e4 e5 Nf3", 0x81000003},
      {"Nf3", 0x50000001}, {"d4", 0x20000001},      {"e4 e5 Nf3 Nc6", 0xCC000004},
      {"c4", 0xA0000001},  {"e4 e5 Nf3 Nc6 Bb5", 0}};
  for (const auto& [line, status] : records) EXPECT_EQ(Stored(line).status, status) << line;
  EXPECT_FALSE(directory_.Has("sort.1"));
}

TEST_F(BookBuilder, AStarterBookHoldsPlayPercentages) {
  Build(PgnGames(2, "e4 {play 40} e5 {play 200} Nf3 {play -1}", "1-0") +
            PgnGames(1, "e4 {play 3}", "1-0"),
        {.book_path = "books.bin", .max_ply = 9});
  // 43 is 40 | 3, the bits of both values; adding up the three games would give 83. Below, 200 is
  // held to 127 and -1 to 0.
  EXPECT_EQ(Stored("e4", "books.bin").status, 0x80000000 + 43);
  EXPECT_EQ(Stored("e4 e5", "books.bin").status, 0x80000000 + 127);
  EXPECT_EQ(Stored("e4 e5 Nf3", "books.bin").status, 0x80000000);
}

TEST_F(BookBuilder, DiscardsRareAndLosingMoves) {
  const std::string pgn = PgnGames(1, "e4", "1-0") + PgnGames(3, "e4", "0-1") +
                          PgnGames(2, "d4", "1-0") + PgnGames(3, "d4", "0-1") +
                          PgnGames(1, "d4 d5", "0-1");
  // The percentage sets wins against losses, not against all games. For e4 that is 1 to 3, too
  // few, and for d4 it is 2 to 4, exactly 50%, which is enough. The single d4 d5 falls to
  // min_play.
  EXPECT_THAT(Build(pgn, {.max_ply = 9, .min_play = 2, .win_percent = 50}),
              HasSubstr("1 moves (minplayed=2).\ndiscarded 1 moves (win/lose=50.0%).\n"
                        "book contains 1 unique"));
  EXPECT_EQ(Stored("d4").status, 0xA0000006);

  // The ratio is a binary fraction, and 7 / 100 comes out a little above seven hundredths.
  Build(PgnGames(7, "e4", "1-0") + PgnGames(100, "e4", "0-1") + PgnGames(7, "d4", "1-0") +
            PgnGames(99, "d4", "0-1"),
        {.max_ply = 9, .win_percent = 7});
  EXPECT_EQ(ReadBook(directory_.Get("book.bin")).size(), 1);
  // 0x6A is 106, the 7 won and 99 lost games.
  EXPECT_EQ(Stored("d4").status, 0xA000006A);
}

TEST_F(BookBuilder, EachGameStartsFromItsOwnPositionAndAnErrorCostsOnlyItsGame) {
  const std::string ending = "4k3/8/8/8/8/8/4P3/4K3 b - -";
  const std::string output =
      Build("[FEN \"" + ending + "\"]\n" + PgnGames(1, "Kd7 e4") + PgnGames(1, "e4 e5 Ke3?? d6") +
            "[FEN \"no board\"]\n" + PgnGames(1, "a3") + PgnGames(1, "d4") + PgnGames(1, "exit"));
  // The five moves are Kd7 and e4 on the tagged board, e4 and e5 before the illegal Ke3, and d4.
  // Neither d6, after the error, nor a3, under the bad tag, counts.
  ExpectOutput(output, {"",
                        {"ERROR!  move 2: Ke3 is illegal (line 10)\n", "+---+",
                         "ERROR.  illegal FEN tag, game skipped (line 16)\n",
                         "end-of-file reached\n", "parsed 5 moves (5 games).\nfound 3 errors"}});
  const auto book = ReadBook(directory_.Get("book.bin"));
  // The key of e4 e5 is taken from the usual starting position, so it also shows that the FEN tag
  // of one game does not carry over to the next.
  for (const uint64_t key : {KeyOfLine("Kd7 e4", ending), KeyOfLine("e4 e5"), KeyOfLine("d4")}) {
    EXPECT_TRUE(book.contains(key));
  }
}

TEST_F(BookBuilder, TheNumberOfRunsMakesNoDifference) {
  const std::string pgn = RandomPgnGames(200, 10);
  Build(pgn);
  const std::string single = directory_.Get("book.bin");
  EXPECT_GT(ReadBook(single).size(), 1500);
  for (const size_t run_length : {20, 333, 1000}) {
    // There are 200 * 10 = 2000 moves. Runs of 333 make 7 files, and an exact division still adds
    // one, so runs of 1000 make 3.
    EXPECT_THAT(Build(pgn, {.max_ply = 60, .run_length = run_length}),
                HasSubstr("merging sorted files (" + std::to_string(2000 / run_length + 1) + ")"));
    EXPECT_TRUE(directory_.Get("book.bin") == single) << run_length;
  }
}

// The sort files are the builder's own, and games that happen to lie under one of their names, or
// behind one, are passed over and kept.
TEST_F(BookBuilder, SortsIntoNoFileThatLeadsToTheGames) {
  const std::string pgn = RandomPgnGames(20, 10);
  Build(pgn);
  const std::string single = directory_.Get("book.bin");
  directory_.Put("sort.1", pgn);
  std::filesystem::create_symlink("sort.1", "sort.3");
  // The 200 moves in runs of 60 need four sort files, so the names tried reach both sort.1 and the
  // link sort.3.
  EXPECT_THAT(OutputOf([] { BuildBook({.pgn_path = "sort.1", .max_ply = 60, .run_length = 60}); }),
              HasSubstr("merging sorted files (4) (100k/dot)"));
  EXPECT_TRUE(directory_.Get("book.bin") == single);
  EXPECT_EQ(directory_.Get("sort.1"), pgn);
  EXPECT_EQ(std::filesystem::read_symlink("sort.3"), "sort.1");
  // What remains is games.pgn, book.bin, sort.1 and sort.3, and none of the builder's own sort
  // files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 4);
}

TEST_F(BookBuilder, AFailureLeavesTheOldBookAndNothingElse) {
  Build(PgnGames(1, "e4"));
  const std::string old_bytes = directory_.Get("book.bin");
  // Holding the old book keeps its address from being used again, so the comparison of pointers at
  // the end is sound.
  const std::shared_ptr<BookFile> old_book = book_file;
  EXPECT_THAT(Build(""), HasSubstr("end-of-file reached\nS  <done>\nERROR - empty input PGN"));
  // With one move to a run, 104 moves need more sort files than the builder allows.
  EXPECT_THAT(Build(PgnGames(104, "d4"), {.max_ply = 9, .run_length = 1}),
              HasSubstr("ERROR!  too many moves"));
  EXPECT_THAT(Build(PgnGames(1, "d4"), {.book_path = "nowhere/book.bin", .max_ply = 9}),
              HasSubstr("ERROR!  unable to open nowhere/book.bin"));
  {
    // Three moves in runs of two need a second sort file, whose name is claimed here for the
    // length of the block. Unlike a name that leads to the games, a claimed one stops the build.
    const OutputFile other_build("sort.2", Naming::kMadeUp, Writing::kClaimed);
    ASSERT_TRUE(other_build);
    EXPECT_THAT(Build(PgnGames(3, "d4"), {.max_ply = 9, .run_length = 2}),
                HasSubstr("ERROR.  unable to open sort output file"));
    // The removal succeeds only if the failed build has left the other's file in place.
    EXPECT_TRUE(std::filesystem::remove("sort.2"));
  }
  EXPECT_TRUE(directory_.Get("book.bin") == old_bytes);
  EXPECT_EQ(book_file, old_book);
  // Only games.pgn and book.bin are left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2);
}

}  // namespace
}  // namespace plovix::test
