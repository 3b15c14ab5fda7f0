// What the handler of a command is given, and what it answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/input.h"
#include "console/words.h"

namespace plovix {

enum class CommandResult {
  kNotACommand,  // so the caller tries it as a move
  kDone,         // or complained about
  kRefused,      // because a search is running
  kNewCycle,     // a running search must stop and the line run again; the game loop starts afresh
  kMoveNow,      // the engine must move
};

inline constexpr std::string_view kBlanks = " \t";

class CommandLine {
 public:
  CommandLine(std::string_view text, Origin origin);

  const std::string& text() const { return text_; }

  // A command that runs another line hands this on to it.
  Origin origin() const { return origin_; }

  // The words, the keyword first. Blanks, ";" and "=" separate them; so does "/", except in a line
  // with the slashes of a FEN position.
  const Words& args() const { return args_; }
  const std::string& operator[](int index) const { return args_[index]; }
  int size() const { return args_.size(); }

  // For file names, moves and results, which may hold "/" and "=": the first `keywords` words as
  // above, and the rest separated by the delimiters alone.
  Words Whole(int keywords = 1, std::string_view delimiters = kWordDelimiters) const;

 private:
  std::string text_;
  Origin origin_;
  Words args_;
};

// Prints "usage:  " and the form.
CommandResult Usage(const char* form);

// Writes the file of that name whole, or without a name to standard output. Reports a failure.
bool WriteOut(const std::string& name, std::string_view text);

// The largest table of memory that a line of a suite or a personality may ask for: more than play
// needs, while what the machine gives to its tables is for the user to say.
inline constexpr int64_t kLargestTradedTableMegabytes = 64;

// Whether the line may have a table of that many bytes. A traded line that asks for more is
// refused, in one line, and the table stays as it was.
bool MaySize(const CommandLine& line, int64_t bytes);

// True for "on", false for "off", and nothing for any other word.
std::optional<bool> ToSwitch(const std::string& word);

}  // namespace plovix
