// Line input. Lines come from the innermost open command file and, when none is open, from standard
// input. Each stream has its own buffer, so a file never mixes with what was read before it.
#pragma once

#include <string>

namespace plovix {

enum class Wait : bool { kNo, kYes };

// Suites and personalities are files that people download and trade, and so is every file that a
// line of one opens: their lines may not do all that the user's own may. Each stream knows which
// it is, and hands that on with every line.
enum class Origin : bool { kUser, kTraded };

struct InputLine {
  std::string text;
  Origin origin = Origin::kUser;
};

enum class InputStatus {
  kLine,
  kNotYet,      // no complete line is there, and the caller does not wait
  kEndOfFile,   // a command file has ended, and is closed
  kEndOfInput,  // standard input has ended
};

// Takes one line, without its line end. Its text is empty unless the result is kLine.
InputStatus Read(Wait wait, InputLine& line);

// For an answer, which is never run as a command.
InputStatus Read(Wait wait, std::string& text);

// Whether a running search can be reached by input at all.
bool InputIsWatched();

// Whether input is watched and some is waiting; its end counts as input. Reads nothing.
bool CheckInput();

enum class OpenResult { kOpened, kMissing, kAlreadyOpen };

// The following lines come from this file, until it ends or ReadClear drops it. They come from
// where the line that opened it came from.
OpenResult OpenCommandFile(const std::string& path, Origin origin);

// Closes the innermost command file, if one is open, and discards the rest of it.
void ReadClear();

int OpenCommandFiles();

inline bool ReadingStandardInput() { return OpenCommandFiles() == 0; }

}  // namespace plovix
