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

}  // namespace
}  // namespace plovix::test
