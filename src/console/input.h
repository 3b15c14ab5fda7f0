// Line input. Lines come from the innermost open command file and, when none is open, from standard
// input. Each stream has its own buffer, so a file never mixes with what was read before it.
#pragma once

#include <string>

namespace plovix {

enum class Wait : bool { kNo, kYes };

enum class InputStatus {
  kLine,
  kNotYet,      // no complete line is there, and the caller does not wait
  kEndOfFile,   // a command file has ended, and is closed
  kEndOfInput,  // standard input has ended
};

// Takes one line, without its line end. `line` is empty unless the result is kLine.
InputStatus Read(Wait wait, std::string& line);

// Whether a running search can be reached by input at all.
bool InputIsWatched();

// Whether input is watched and some is waiting; its end counts as input. Reads nothing.
bool CheckInput();

enum class OpenResult { kOpened, kMissing, kAlreadyOpen };

// The following lines come from this file, until it ends or ReadClear drops it.
OpenResult OpenCommandFile(const std::string& path);

// Closes the innermost command file, if one is open, and discards the rest of it.
void ReadClear();

int OpenCommandFiles();

// Suites and personalities are files that people download and trade. This is set while a line of
// one runs, and cleared again for a line that such a line reads from the input; a command file
// opened while it is set is marked as theirs.
inline bool running_traded_line = false;

// Whether the line that runs now may reach the shell: not if it comes from a traded file, nor from
// a command file that one opened.
bool ShellIsAllowed();

inline bool ReadingStandardInput() { return OpenCommandFiles() == 0; }

}  // namespace plovix
