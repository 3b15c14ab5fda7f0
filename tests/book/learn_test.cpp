/*
 * Checks what the engine learns from games it is told it has played. PlayGame puts the book moves
 * and then the search scores into shared globals, and a LearnFrom call turns that record into
 * learn values in the book file. Learned reads them back, one per line of kLines. Values stay in
 * the file, so the order of calls within a test matters.
 */
#include "book/learn.h"

#include "book/book_file.h"
#include "book_fixture.h"
#include "plovix/shared_data.h"

namespace plovix::test {
namespace {

constexpr const char* kLines[] = {"e4", "e4 e5 Nf3", "e4 e5 Nf3 Nc6 Bb5",
                                  "e4 e5 Nf3 Nc6 Bb5 a6 Ba4"};

class BookLearning : public BookTest {
 protected:
  // One game is enough: every entry of kLines is a prefix of the last, so each position that
  // PlayGame looks up is in the book.
  BookLearning() { Build(PgnGames(1, kLines[3])); }

  // A game in which the engine had so many book moves to choose from, and then searched so.
  void PlayGame(const std::vector<int>& alternatives, const std::vector<int>& values) {
    learning = kBookLearning | kResultLearning;
    ClearBookLearnList();
    for (size_t i = 0; i < alternatives.size(); ++i) {
      book_move_key = KeyOfLine(kLines[i]);
      book_cluster_offset = book_file->ReadSlot(SlotOf(book_move_key)).value().offset;
      book_move_count = alternatives[i];
      RememberBookMove();
    }
    shared_data.engine_side = kWhite;
    shared_data.moves_out_of_book = 0;
    for (const int value : values) {
      ++shared_data.moves_out_of_book;
      LearnFromSearch(value, 10);
    }
  }

  std::vector<float> Learned() {
    std::vector<float> values;
    for (const char* line : kLines) values.push_back(Stored(line).learn_value);
    return values;
  }
};

TEST(LearnFunction, WeighsTheScoreByDepthAndRatings) {
  // The rating difference works against the engine both ways: at 400 a score of +300 counts for 18
  // but -300 for -600.
  const int cases[][4] = {{300, 12, 0, 90},      {300, 10, 400, 18},   {-300, 10, 400, -600},
                          {5000, 40, -199, 285}, {100, 4, -9000, 100}, {-900, 2, 9000, -420}};
  for (const auto& [score, depth, difference, amount] : cases) {
    EXPECT_EQ(LearnFunction(score, depth, difference), amount) << score << " " << difference;
  }
}

TEST_F(BookLearning, LearnsWhereTheScoresWereHeading) {
  // Positive lessons are 0.25 for 100 points of score: 200 gives 0.5 and 80 gives 0.2. A single
  // score teaches nothing. In the last row the tenth score, 100, gives 0.25, and the 500 and -500
  // after it leave no trace.
  const std::pair<std::vector<int>, float> cases[] = {
      {{40, 80, 200}, 0.5},
      {{200, 80, 40}, 0.1},
      {{40, 200, -30}, -0.3},
      {{-30, 200, 40}, 0.5},
      {{80, 80}, 0.2},
      {{400}, 0},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 500, -500}, 0.25}};
  for (const auto& [values, lesson] : cases) {
    ClearLearning();
    const std::string output = OutputOf([&, &values = values] {
      PlayGame({2}, values);
      LearnFromLeftGame();
    });
    EXPECT_EQ(output, "LearnBook() executed\n");
    EXPECT_EQ(Learned()[0], lesson) << values[0];
  }
}

TEST_F(BookLearning, SpreadsOverTheChoicesAndAveragesWithWhatWasKnown) {
  PlayGame({1, 1, 1, 1}, {0, 0});
  LearnFromResult(300);
  EXPECT_EQ(Learned(), (std::vector<float>{0, 0, 0, 0}));
  // Two of the four moves were a choice, and each position gets the share of choices made so far:
  // 0, 1, 1 and 2 halves of 3. The second result changes nothing, as the first has used up the
  // game.
  PlayGame({1, 3, 1, 2}, {0, -100});
  LearnFromResult(300);
  LearnFromResult(-300);
  EXPECT_EQ(Learned(), (std::vector<float>{0, 1.5, 1.5, 3}));
  // For Black the fall to -100 becomes +1, which averages with the stored 3 into 2. Its half, 0.5,
  // averages with 1.5 into 1.
  shared_data.engine_side = kBlack;
  shared_data.moves_out_of_book = 2;
  LearnFromLeftGame();
  EXPECT_EQ(Learned(), (std::vector<float>{0, 1, 1, 2}));
}

TEST_F(BookLearning, NeverWritesToABookThatIsReadOnlyOrDamagedAnywhere) {
  const std::string sound = directory_.Get("book.bin");
  const size_t other = Stored("e4 e5").offset;
  const size_t other_slot = 4 * SlotOf(KeyOfLine("e4 e5"));
  // The game uses just "e4", while the altered words belong to "e4 e5": a NaN, a wrong word before
  // its record and an offset far past the end. The last book is cut short.
  const std::string books[] = {sound, WithWord(sound, other + 12, 0x7FC00000),
                               WithWord(sound, other - 4, 2), WithWord(sound, other_slot, 1 << 30),
                               sound.substr(0, sound.size() - 3)};
  for (const std::string& bytes : books) {
    const auto access = bytes == sound ? BookFile::Access::kRead : BookFile::Access::kUpdate;
    book_file = BookFile::Open(directory_.Put("book.bin", bytes), access);
    PlayGame({2}, {0, 0});
    LearnFromResult(300);
    const std::string said = OutputOf(ClearLearning);
    EXPECT_TRUE(access == BookFile::Access::kRead
                    ? said.ends_with("] can not be written, learning is disabled.\n")
                    : said.starts_with("ERROR"))
        << said;
    EXPECT_TRUE(directory_.Get("book.bin") == bytes);
  }
}

// An archive may have put a link of that name beside the engine, to somebody else's book.
TEST_F(BookLearning, NeverWritesThroughALinkOfTheBooksName) {
  const std::string sound = directory_.Get("book.bin");
  const std::string other = directory_.Put("other.bin", sound);
  for (const bool symbolic : {true, false}) {
    std::filesystem::remove("book.bin");
    if (symbolic) std::filesystem::create_symlink(other, "book.bin");
    if (!symbolic) std::filesystem::create_hard_link(other, "book.bin");
    book_file = BookFile::Open("book.bin", BookFile::Access::kUpdate);
    ASSERT_TRUE(book_file);
    EXPECT_TRUE(book_file->read_only());
    PlayGame({2}, {0, 0});
    LearnFromResult(300);
    EXPECT_TRUE(directory_.Get("other.bin") == sound);
  }
}

}  // namespace
}  // namespace plovix::test
