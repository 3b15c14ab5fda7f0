#include <gtest/gtest.h>

#include "frontend/commands/option.h"
#include "support/scratch.h"

namespace plovix::test {
namespace {

// Suites and personalities are traded, so a keyword runs from one only once somebody has said that
// it may.
TEST(CommandTable, KeepsAKeywordThatNobodyJudgedFromTradedFiles) {
  constexpr Command kUnjudged = {"unjudged", Match::kPrefix, WhileBusy::kRun, nullptr};
  EXPECT_FALSE(kUnjudged.from_traded_files(CommandLine("unjudged", Origin::kTraded)));
}

// The processor asks each row before its handler could run, and names the command.
TEST(CommandTable, RefusesTradedLinesThatItsRowsKeepOut) {
  int refused = 0;
  for (const Command& command : CommandTable()) {
    if (command.match == Match::kSecondWord || command.match == Match::kPosition) continue;
    const std::string text(command.keyword);
    if (command.from_traded_files(CommandLine(text, Origin::kTraded))) continue;
    ++refused;
    CommandResult result = CommandResult::kNotACommand;
    EXPECT_EQ(OutputOf([&] { result = Option(text, Origin::kTraded); }),
              "ERROR.  suites and personalities may not run " + text + ": " + text + "\n");
    EXPECT_EQ(result, CommandResult::kDone) << text;
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace plovix::test
