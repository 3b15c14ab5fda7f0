// Line input. Lines come from the innermost open command file and, when none is open, from standard
// input. Each stream has its own buffer, so a file never mixes with what was read before it. Here,
// too, is the one way in which a command opens a file, to read or to write, as a line's origin
// decides what it may open.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace plovix {

enum class Wait : bool { kNo, kYes };

// Suites and personalities are files that people download and trade, and so is every file that a
// line of one opens: their lines may not do all that the user's own may. Each stream knows which
// it is, and hands that on with every line.
enum class Origin : bool { kUser, kTraded };

struct InputLine {
  std::string text;
  Origin origin = Origin::kUser;
  bool from_standard_input = false;  // and not from a command file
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

enum class OpenResult {
  kOpened,
  kMissing,
  kAlreadyOpen,
  kFailed,      // not to be made or written
  kRefused,     // and said so in one line
  kNotWritten,  // opened, but the text did not all get in, or the file would not close
};

// What a file holds, which decides how large it may be when it comes from outside.
enum class Contents { kCommands, kHelp, kPositions, kGames };

// The one way in which a command opens a file to read, so that what a line may read is decided
// here. A traded line opens nothing but a regular file, which neither waits nor runs dry, of no
// more than its contents need, and never the console behind standard input. No line reads a file
// that the engine is writing as it goes, its output sent to a file among them: it would never come
// to the end of it. A file that is there but cannot be opened for want of files is refused, and
// said to be.
OpenResult OpenToRead(const std::string& path, Origin origin, Contents contents, File& file);

// As a traded line would open it: for a file of the user's that the engine looks for by a name of
// its own, where anyone may have put something else. `what` names it in a refusal.
OpenResult OpenOwnFile(const std::string& path, std::string_view what, Contents contents,
                       File& file);

// For a file that the engine looks for by a name of its own and reads in its own way, as it finds
// the tables of the endings: the same rules, without a word. What is not a regular file, or is one
// that the engine is writing, is not there, and the next name is tried.
File OpenFoundFile(const std::string& path);

// The one way in which a command, or a tool, opens a file to write. No line writes the log or the
// game file that the engine is writing, however the name leads there: the history is what "reset",
// "undo" and the annotator replay.
OpenResult OpenToWrite(const std::string& path, Naming naming, Writing writing, OutputFile& file);

// As above, for a command that writes what it makes of the file `input`. No name that leads to that
// file is written, however it leads there, as the input would be gone once its output took its
// place: a name made up beside the input may be a link back to it.
OpenResult OpenToWrite(const std::string& path, Naming naming, Writing writing, const File& input,
                       OutputFile& file);

// All of the text, through OpenToWrite. kOpened once it is in the file, and kNotWritten when the
// file opened but took the text no further: a full disk, say.
OpenResult WriteFile(const std::string& path, Naming naming, Writing writing,
                     std::string_view text);

// The files that the engine writes as it goes, its log and the game's history. They are looked at
// whenever a file is opened to read or to write, as both are made anew with every game.
void KeepFromCommands(std::initializer_list<const File*> files);

// The following lines come from this file, until it ends or ReadClear drops it. They come from
// where the line that opened it came from. One that a traded line opened is traded work, and is
// dropped once that is over.
OpenResult OpenCommandFile(const std::string& path, Origin origin);

// As above, but opened as OpenOwnFile opens it, while its lines are the user's.
OpenResult OpenOwnCommandFile(const std::string& path, std::string_view what);

// Closes the innermost command file, if one is open, and discards the rest of it.
void ReadClear();

// "exit": closes the innermost command file, unless a traded line may not close it.
void ExitCommandFile(Origin origin);

// Marks the command files that are open while a suite or a personality runs as none of its own: a
// traded "exit" leaves them open, and ends at most the files that the traded file itself opened.
class TradedFileRun {
 public:
  TradedFileRun();
  ~TradedFileRun();
  TradedFileRun(const TradedFileRun&) = delete;
  TradedFileRun& operator=(const TradedFileRun&) = delete;

 private:
  int outer_files_;
};

int OpenCommandFiles();

inline bool ReadingStandardInput() { return OpenCommandFiles() == 0; }

// Command files of every kind open one another at most this deep, counted together: a suite or a
// personality is read inside the line that opens it, and a long enough chain would use up the
// stack, or the files that the system gives.
inline constexpr int kDeepestCommandFiles = 16;

// Whether one more may open inside those that are open now. Says why not in one line, naming it.
bool MayNest(const std::string& path);

// Counts a suite, a personality or a file of positions, which a command reads through to its end,
// among the open command files while it is read.
class FileReadThrough {
 public:
  FileReadThrough();
  ~FileReadThrough();
  FileReadThrough(const FileReadThrough&) = delete;
  FileReadThrough& operator=(const FileReadThrough&) = delete;
};

}  // namespace plovix
