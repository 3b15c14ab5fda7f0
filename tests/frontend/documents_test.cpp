#include <cstdlib>
#include <map>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frontend/commands/option.h"
#include "support/engine.h"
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

// "help <word>" shows the topic whose heading names the word, for every command and every word that
// the help points to: those of its opening page and those it quotes. Any line whose second word is
// "create" builds a book, so that keyword's topic is reached by another of its words.
TEST(Documents, HelpShowsTheTopicOfEveryWordThatItPointsTo) {
  const Words lines = HelpLines();
  std::map<std::string, std::string> first_lines;  // of the first topic whose heading has the word
  for (int index = 0; index + 1 < lines.size(); ++index) {
    if (!lines[index].starts_with('<') || lines[index] == "<end>") continue;
    for (const std::string& word : ReadParse(lines[index], "<> ")) {
      first_lines.emplace(word, lines[index + 1]);
    }
  }
  std::set<std::string> words;
  // The opening page names the topics by family, from the twelfth column on.
  constexpr size_t kWordsFrom = 11;
  for (const std::string& line : lines) {
    if (line == "<end>") break;
    const std::string_view family = std::string_view(line).substr(0, kWordsFrom);
    const size_t blanks = family.find(' ');
    if (line.size() <= kWordsFrom || line[kWordsFrom] == ' ' || blanks == std::string::npos ||
        family.find_first_not_of(' ', blanks) != std::string::npos) {
      continue;
    }
    for (const std::string& word : ReadParse(line.substr(kWordsFrom), " ")) words.insert(word);
  }
  const std::string help = FileContent(PLOVIX_SOURCE_DIR "/data/plovix.hlp");
  constexpr std::string_view kQuoted = "\"help ";
  for (size_t at = help.find(kQuoted); at != std::string::npos; at = help.find(kQuoted, at + 1)) {
    const std::string word =
        help.substr(at + kQuoted.size(), help.find('"', at + 1) - at - kQuoted.size());
    if (!word.starts_with('<')) words.insert(word);
  }
  ASSERT_TRUE(words.contains("level") && words.contains("kibitz") && words.contains("build"));
  ASSERT_FALSE(words.contains("create"));
  for (const std::string& keyword : Keywords()) {
    if (keyword != "create") words.insert(keyword);
  }

  const ScratchDirectory directory;
  directory.Put("plovix.hlp", help);
  Transcript transcript;
  for (const std::string& word : words) {
    ASSERT_TRUE(first_lines.contains(word)) << word;
    transcript.input += "help " + word + "\n";
    transcript.expected.push_back("White(1): " + first_lines[word] + "\n");
  }
  ExpectOutput(RunEngine(directory, transcript.input), transcript);
}

// The README shows what an interface meets, up to the end of the features, in an empty directory.
TEST(Documents, TheReadmeShowsWhatAnInterfaceMeetsFirst) {
  const std::string readme = FileContent(PLOVIX_SOURCE_DIR "/README.md");
  const size_t start = readme.find("\n    feature done=0\n", readme.find("## Under an interface"));
  const size_t end = readme.find("\n    feature done=1\n", start);
  ASSERT_NE(end, std::string::npos);
  Transcript transcript{"protover 2", {}};
  for (const std::string& line :
       ReadParse(readme.substr(start, end - start) + "\n    feature done=1", "\n")) {
    if (line != "    protover 2") transcript.expected.push_back(line.substr(4) + "\n");
  }
  const ScratchDirectory directory;
  ExpectOutput(RunEngine(directory, transcript.input, {.arguments = {"xboard"}}), transcript);
}

// Markdown wraps a quote where the line ends.
std::string Unwrapped(const std::string& text) {
  std::string flat;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank || !flat.ends_with(' ')) flat += blank ? ' ' : c;
  }
  return flat;
}

// What the documents quote as the program's words, it says, in the case that they describe.
TEST(Documents, QuoteWhatTheProgramSays) {
  const std::string readme = Unwrapped(FileContent(PLOVIX_SOURCE_DIR "/README.md"));
  const std::string reference = Unwrapped(FileContent(PLOVIX_SOURCE_DIR "/docs/commands.md"));
  const std::string long_line = "mn 5 " + std::string(70000, 'x') + "\n";
  constexpr const char* kTooLong = "ERROR.  input line is too long, ignored";
  const struct {
    std::vector<const std::string*> documents;
    std::string quote;
    std::string file, content;
    std::string input;
  } cases[] = {
      {{&readme, &reference}, kTooLong, "", "", long_line},
      {{&readme, &reference}, kTooLong, "long.txt", long_line, "input long.txt"},
      {{&readme, &reference}, kTooLong, "plovix.rc", long_line, ""},
      {{&reference},
       "ERROR.  ./plovix.cpf is larger than 1M bytes, and is not read",
       "plovix.cpf",
       std::string((1 << 20) + 1, '#'),
       ""},
  };
  for (const auto& [documents, quote, file, content, input] : cases) {
    for (const std::string* document : documents) {
      EXPECT_THAT(*document, testing::HasSubstr(Unwrapped(quote)));
    }
    const ScratchDirectory directory;
    if (!file.empty()) directory.Put(file, content);
    ExpectOutput(RunEngine(directory, input), {input, {quote + "\n"}, {"move number set"}});
  }
  // A line of any other file is cut, and what is left of it runs.
  const ScratchDirectory directory;
  directory.Put("plovix.cpf", long_line);
  ExpectOutput(RunEngine(directory, ""), {"", {"move number set to 5\n"}, {kTooLong}});
}

// The log holds what was read and what was printed, but not what commands write straight to the
// screen.
TEST(Documents, TheLogHoldsWhatTheFormatsSay) {
  const ScratchDirectory directory;
  directory.Put("in.txt", "mn 5\n");
  RunEngine(directory, "input in.txt\ndisplay\ntags\nhistory\nevaluation list\nsd 1\ngo");
  const std::string log = directory.Get("log.001");
  const std::string before_the_move = log.substr(0, log.find("White(5): go\n"));
  ExpectOutput(before_the_move, {"",
                                 {"White(1): input in.txt\nWhite(1): mn 5\nmove number set to 5\n",
                                  "White(5): display\nWhite(5): tags\nWhite(5): history\n"
                                  "White(5): evaluation list\n"},
                                 {"+---+", "[Event", "white       black", "pawn value"}});
  ExpectOutput(log.substr(before_the_move.size()),
               {"", {"White(5): go\n", "depth", "time used:", "+---+", "Black(5): "}});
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
