/*
 * Pins down both directions of the console: how times, counts, scores and arrays are printed, and
 * how words, numbers and lines are read. The printing tests compare exact text, in part captured
 * with OutputOf. The input tests open command files on top of each other and pull lines through
 * NextLine or NextLineAndOrigin, which turn a read that gives no line into "<end>".
 */
#include <numeric>
#include <vector>

#include <gmock/gmock.h>

#include "console/diagram.h"
#include "console/format.h"
#include "console/input.h"
#include "console/print.h"
#include "console/words.h"
#include "plovix/shared_data.h"
#include "support/scratch.h"

namespace plovix::test {
namespace {

using testing::ElementsAre;

std::string NextLine() {
  std::string line;
  const InputStatus status = Read(Wait::kYes, line);
  return status == InputStatus::kLine ? line : "<end>";
}

// The text with a mark for a line of a traded file.
std::string NextLineAndOrigin() {
  InputLine line;
  const InputStatus status = Read(Wait::kYes, line);
  if (status != InputStatus::kLine) return "<end>";
  return line.text + (line.origin == Origin::kTraded ? " (traded)" : "");
}

TEST(Format, TimesCountsAndScores) {
  // Times are in centiseconds, so 6000 is one minute. Scores change sign for Black, and the
  // distance to mate is halved: kMate - 4 shows as Mat02. 3 << 19 is one and a half binary M, not
  // a whole number, so it stays 1536K.
  const std::pair<std::string, const char*> cases[] = {
      {DisplayTime(5999), " 59.99"},
      {DisplayTime(6000), "  1:00"},
      {DisplayHHMM(90 * 6000), "  1:30"},
      {DisplayKM(999), "999"},
      {DisplayKM(1500), "1K"},
      {DisplayKM(2500000), "2.5M"},
      {PrintKM(3 << 20, Units::kBinary), "   3M"},
      {PrintKM(3 << 19, Units::kBinary), "1536K"},
      {PrintKM(999, Units::kDecimal), "  999"},
      {DisplayEvaluation(150, kBlack), "  -1.50"},
      {DisplayEvaluation(kMate - 4, kWhite), "  Mat02"},
      {DisplayEvaluation(5 - kMate, kWhite), " -Mat02"},
      {DisplayEvaluation(kMateInOne, kBlack), "  -Mate"},
      {DisplayEvaluation(kCheckmated, kBlack), "   Mate"},
      {DisplayEvaluation(kInfinity, kBlack), " -infnty"},
      {DisplayEvaluationKibitz(0, kBlack), "+0.00"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

TEST(Words, NumbersFromOutsideStayWithinBounds) {
  EXPECT_EQ(ParseTime("1:00:00"), 3600);
  // The x is reported and dropped, which leaves 1:30, or 90.
  EXPECT_EQ(OutputOf([] { EXPECT_EQ(ParseTime("1:3x0"), 90); }),
            "illegal character in time, please re-enter\n");
  EXPECT_EQ(ParseTime("99999999999:99999999999"), kLargestNumber);
  EXPECT_EQ(ToInt("-99999999999999999999x"), -kLargestNumber);
  EXPECT_EQ(ToDouble("nan"), 0);
  // 6144 * 2^20 does not fit in 32 bits.
  EXPECT_EQ(ToSize("6144m"), int64_t{6} << 30);
  EXPECT_GT(ToSize("99999999999999999KM"), 0);
  EXPECT_THAT(ReadParse(" a;b=c \t d "), ElementsAre("a", "b=c", "d"));
}

TEST(Diagram, ArraysWrapByTheirLength) {
  std::vector<int> items(24);
  std::iota(items.begin(), items.end(), 0);
  const auto lines = [&](size_t count) {
    return CountOf(OutputOf([&] {
                     DisplayArray({items.data(), count}, ArrayShape::kVector);
                   }),
                   "\n");
  };
  // No fixed row width gives these counts: 16 items fit in one row, yet 24 take three. The width
  // has to follow from the length.
  EXPECT_EQ(lines(12), 1);
  EXPECT_EQ(lines(16), 1);
  EXPECT_EQ(lines(20), 2);
  EXPECT_EQ(lines(24), 3);
}

TEST(Print, TheLogGetsEveryClassUnlessTimeIsShort) {
  const ScratchDirectory directory;
  log_file = File::Open(directory.PathOf("log"), "w");
  shared_data.display_options = 0;
  const std::string shown = OutputOf([] {
    Print(kGeneral, "hidden ");
    // From here on time is short, and a kGeneral text is lost to the log as well as to the screen,
    // while kAlways still reaches both.
    shared_data.time_limit = 50;
    shared_data.tc_time_remaining = 5000;
    Print(kGeneral, "lost ");
    Print(kAlways, "always");
  });
  EXPECT_EQ(shown, "always");
  EXPECT_EQ(directory.Get("log"), "hidden always");
}

// Each line says where it comes from: from the file that it is read from.
TEST(Input, FilesNestAndNeverMix) {
  const ScratchDirectory directory;
  const std::string outer = directory.Put("outer", "one\r\ntwo\nthree");
  ASSERT_EQ(OpenCommandFile(outer, Origin::kUser), OpenResult::kOpened);
  EXPECT_EQ(NextLineAndOrigin(), "one ");
  // Another spelling of the path must not get the same file opened twice.
  EXPECT_EQ(OpenCommandFile(directory.PathOf("./outer"), Origin::kUser), OpenResult::kAlreadyOpen);
  EXPECT_EQ(OpenCommandFile(directory.path(), Origin::kUser), OpenResult::kMissing);
  ASSERT_EQ(OpenCommandFile(directory.Put("inner", "a\nb\n"), Origin::kTraded),
            OpenResult::kOpened);
  EXPECT_EQ(NextLineAndOrigin(), "a (traded)");
  // Drops the inner file with its unread "b", so the outer one goes on at its second line.
  ReadClear();
  EXPECT_EQ(NextLineAndOrigin(), "two");
  EXPECT_EQ(NextLine(), "three");
  EXPECT_EQ(NextLine(), "<end>");
  EXPECT_TRUE(ReadingStandardInput());
}

TEST(Input, ALineTooLongIsRefusedWhole) {
  const ScratchDirectory directory;
  OpenCommandFile(directory.Put("file", std::string(200000, 'x') + "\nnext\n"), Origin::kUser);
  // One call reports the long line and then returns the next, with no tail of x's in between.
  EXPECT_EQ(OutputOf([] { EXPECT_EQ(NextLine(), "next"); }),
            "ERROR.  input line is too long, ignored\n");
}

}  // namespace
}  // namespace plovix::test
