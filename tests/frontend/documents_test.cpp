#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frontend/commands/option.h"
#include "support/scratch.h"

namespace plovix::test {
namespace {

Words HelpLines() { return ReadParse(FileContent(PLOVIX_SOURCE_DIR "/data/plovix.hlp"), "\n"); }

TEST(Documents, EveryKeywordHasOneHelpTopicAndAReferenceEntry) {
  std::vector<std::string> topics;
  for (const std::string& line : HelpLines()) {
    if (!line.starts_with('<') || line == "<end>") continue;
    for (const std::string& topic : ReadParse(line, "<> ")) topics.push_back(topic);
  }
  const std::string reference = FileContent(PLOVIX_SOURCE_DIR "/docs/commands.md");
  const std::string families = reference.substr(reference.find("\n## Playing"));
  for (const std::string& keyword : Keywords()) {
    EXPECT_THAT(topics, testing::Contains(keyword).Times(1));
    EXPECT_TRUE(Mentions(families, "`" + keyword + "`") || Mentions(families, "`" + keyword + " "))
        << keyword;
  }
}

// The pause after a full page takes a line of input, and holds up a running search.
TEST(Documents, EveryHelpTopicFitsOnOnePage) {
  const std::string help = FileContent(PLOVIX_SOURCE_DIR "/data/plovix.hlp");
  for (size_t start = 0; start < help.size();) {
    const size_t end = help.find("<end>\n", start);
    ASSERT_NE(end, std::string::npos);
    const std::string topic = help.substr(start, end - start);
    EXPECT_LT(CountOf(topic, "\n") - CountOf("\n" + topic, "\n<"), 23) << topic;
    start = end + std::string_view("<end>\n").size();
  }
}

// What `make run` lays out: the help file is brought up to date, and what the user edited stays.
TEST(RunDirectory, KeepsWhatTheUserEdited) {
  const ScratchDirectory run;
  run.Put("plovix.rc", "mt 1\n");
  run.Put("plovix.hlp", "old help\n");
  run.Put("book.bin", "a book");
  const std::string command = PLOVIX_SOURCE_DIR "/scripts/lay-out-run " + run.path();
  for (int time = 0; time < 2; ++time) ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(run.Get("plovix.rc"), "mt 1\n");
  EXPECT_EQ(run.Get("book.bin"), "a book");
  EXPECT_EQ(run.Get("plovix.hlp"), FileContent(PLOVIX_SOURCE_DIR "/data/plovix.hlp"));
  EXPECT_EQ(run.Get("bitmaps/bbb.gif"), FileContent(PLOVIX_SOURCE_DIR "/data/bitmaps/bbb.gif"));

  const ScratchDirectory fresh;
  ASSERT_EQ(std::system((PLOVIX_SOURCE_DIR "/scripts/lay-out-run " + fresh.path()).c_str()), 0);
  EXPECT_EQ(fresh.Get("plovix.rc"), FileContent(PLOVIX_SOURCE_DIR "/data/plovix.rc"));
}

}  // namespace
}  // namespace plovix::test
