/*
 * Splits a command line into words and supplies the small helpers that handlers share for usage
 * messages, file output, size limits and switches. The words are split once, on construction, and
 * Whole goes back to the kept text when an argument must stay in one piece. Usage answers kDone,
 * so a badly formed command is not tried as a move.
 */
#include "frontend/commands/command.h"

#include <algorithm>
#include <cinttypes>

#include "console/print.h"

namespace plovix {
namespace {

constexpr std::string_view kSeparators = " \t;=";
constexpr std::string_view kSeparatorsAndSlash = " \t;=/";
constexpr int kSlashesInFen = 7;

void Skip(std::string_view& text, std::string_view characters) {
  // If nothing but these characters is left, the search yields npos, and the minimum turns that
  // into removing the whole text.
  text.remove_prefix(std::min(text.find_first_not_of(characters), text.size()));
}

}  // namespace

CommandLine::CommandLine(std::string_view text, Origin origin)
    : text_(text),
      origin_(origin),
      args_(ReadParse(text, StrCnt(text) < kSlashesInFen ? kSeparatorsAndSlash : kSeparators)) {}

Words CommandLine::Whole(int keywords, std::string_view delimiters) const {
  Words words;
  std::string_view rest = text_;
  for (int index = 0; index < std::min(keywords, size()); ++index) {
    words.push_back(args_[index]);
    rest.remove_prefix(rest.find(args_[index]) + args_[index].size());
  }
  // Only a slash directly after the last keyword is a separator, as in "load/x". In "load /home/x"
  // a blank comes first, so the path keeps its slash.
  if (rest.starts_with('/')) rest.remove_prefix(1);
  Skip(rest, kSeparators);
  for (const std::string& word : ReadParse(rest, delimiters)) words.push_back(word);
  return words;
}

CommandResult Usage(const char* form) {
  Write("usage:  %s\n", form);
  return CommandResult::kDone;
}

bool WriteOut(const std::string& name, std::string_view text) {
  if (name.empty()) {
    WriteText(text);
    return true;
  }
  const OpenResult written = WriteFile(name, Naming::kTyped, Writing::kWhole, text);
  if (written == OpenResult::kFailed) Write("unable to open %s for write.\n", name.c_str());
  if (written == OpenResult::kNotWritten) Write("writing %s failed.\n", name.c_str());
  return written == OpenResult::kOpened;
}

bool MaySize(const CommandLine& line, int64_t bytes) {
  // Exactly 67108864 bytes still pass; one more is refused unless the user typed the line.
  if (line.origin() == Origin::kUser || bytes <= kLargestTradedTableMegabytes << 20) return true;
  Print(kAlways,
        "ERROR.  suites and personalities may not size a table above %" PRId64 "M bytes: %s\n",
        kLargestTradedTableMegabytes, line.text().c_str());
  return false;
}

std::optional<bool> ToSwitch(const std::string& word) {
  if (word != "on" && word != "off") return std::nullopt;
  return word == "on";
}

}  // namespace plovix
