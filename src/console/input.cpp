#include "console/input.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "console/print.h"
#include "console/traded_work.h"
#include "platform/file.h"
#include "platform/terminal.h"
#include "plovix/settings.h"

namespace plovix {
namespace {

constexpr size_t kMaxLineLength = 65535;

// What a file from outside may hold, in megabytes: far more than a file of its kind needs, and
// little enough to be read to its end at once.
constexpr uint64_t LargestFromOutside(Contents contents) {
  switch (contents) {
    case Contents::kCommands:
    case Contents::kHelp:
      return 1;
    case Contents::kPositions:
    case Contents::kGames:
      break;
  }
  return 64;
}

struct InputStream {
  File file;                // none for standard input
  FileIdentity identity;    // of the file, looked up once
  std::string line_buffer;  // read, but not yet taken as lines
  ReadResult state = ReadResult::kData;
  bool overlong = false;  // the beginning of the line in the buffer has been thrown away
  Origin origin = Origin::kUser;
  std::optional<TradedWork> traded_work = std::nullopt;  // for the file that a traded line opened

  std::FILE* stream() const { return file ? file.get() : stdin; }
  bool HasLine() const { return line_buffer.find('\n') != std::string::npos; }
};

InputStream standard_input;
std::vector<InputStream> command_files;

// The command files that a traded "exit" may not close.
int files_of_the_user = 0;

// Suites, personalities and files of positions, each read through inside the line that opened it.
int files_read_through = 0;

std::vector<const File*> files_being_written;

bool IsBeingWritten(std::optional<FileIdentity> identity) {
  return identity && std::ranges::any_of(files_being_written, [&](const File* written) {
           return *written && written->Identity() == *identity;
         });
}

InputStream& CurrentStream() {
  return command_files.empty() ? standard_input : command_files.back();
}

// Called only when the buffer holds no complete line.
void ReadInput(InputStream& input) {
  if (input.line_buffer.size() > kMaxLineLength) {
    input.line_buffer.clear();
    input.overlong = true;
  }
  input.state = ReadRaw(input.stream(), input.line_buffer);
  const bool in_mid_line = !input.line_buffer.empty() || input.overlong;
  if (input.state == ReadResult::kEnd && in_mid_line) input.line_buffer += '\n';
}

// False for a line that was too long, which is refused whole.
bool TakeLine(InputStream& input, std::string& line) {
  const size_t length = input.line_buffer.find('\n');
  const bool fits = !input.overlong && length <= kMaxLineLength;
  if (fits) {
    line = input.line_buffer.substr(0, length);
    BlankControlCharacters(line);
  } else {
    Print(kAlways, "ERROR.  input line is too long, ignored\n");
  }
  input.line_buffer.erase(0, length + 1);
  input.overlong = false;
  return fits;
}

// A search that polls sees a failed stream as an ended one, and is over before we exit.
InputStatus EndOfStream(Wait wait) {
  if (CurrentStream().state == ReadResult::kError) {
    if (wait == Wait::kNo) return InputStatus::kEndOfInput;
    Print(kAlways, "ERROR!  input I/O stream is unreadable, exiting.\n");
    PlovixExit(1);
  }
  if (ReadingStandardInput()) return InputStatus::kEndOfInput;
  ReadClear();
  return InputStatus::kEndOfFile;
}

// As OpenToRead. A refusal names the file as one of the user's own when it is.
OpenResult OpenFile(const std::string& path, Origin origin, Contents contents, File& file,
                    std::string_view own_file) {
  const bool traded = origin == Origin::kTraded;
  const auto refuse = [&](const char* traded_rule, const char* own_rule) {
    if (own_file.empty()) {
      Print(kAlways, "ERROR.  suites and personalities %s: %s\n", traded_rule, path.c_str());
    } else {
      Print(kAlways, "ERROR.  %.*s %s: %s\n", static_cast<int>(own_file.size()), own_file.data(),
            own_rule, path.c_str());
    }
    file = File();
    return OpenResult::kRefused;
  };
  bool not_regular = false;
  file = traded ? File::OpenRegular(path, "r", not_regular) : File::Open(path, "r");
  if (not_regular) return refuse("may read only regular files", "must be a regular file");
  if (!file && NoFilesLeftToOpen()) {
    Print(kAlways, "ERROR.  %s cannot be opened: too many files are open\n", path.c_str());
    return OpenResult::kRefused;
  }
  if (!file) return OpenResult::kMissing;
  const uint64_t megabytes = LargestFromOutside(contents);
  if (traded && file.Identity() == StandardInputIdentity()) {
    return refuse("may not read standard input", "must not be standard input");
  }
  if (traded && file.Size().value_or(UINT64_MAX) > megabytes << 20) {
    Print(kAlways, "ERROR.  %s is larger than %" PRIu64 "M bytes, and is not read\n", path.c_str(),
          megabytes);
  } else if (IsBeingWritten(file.Identity()) || IsStandardOutputFile(file.Identity())) {
    Print(kAlways, "ERROR.  no command may read %s, which the engine is writing\n", path.c_str());
  } else {
    return OpenResult::kOpened;
  }
  file = File();
  return OpenResult::kRefused;
}

OpenResult PushCommandFile(const std::string& path, Origin opened_as, Origin origin,
                           std::string_view own_file) {
  File file;
  if (const OpenResult result = OpenFile(path, opened_as, Contents::kCommands, file, own_file);
      result != OpenResult::kOpened) {
    return result;
  }
  const FileIdentity identity = file.Identity();
  if (std::ranges::count(command_files, identity, &InputStream::identity) != 0) {
    return OpenResult::kAlreadyOpen;
  }
  if (!MayNest(path)) return OpenResult::kRefused;
  InputStream& opened = command_files.emplace_back();
  opened.file = std::move(file);
  opened.identity = identity;
  opened.origin = origin;
  if (origin == Origin::kTraded) opened.traded_work.emplace(path, Runs::kWhileItsLinesRun);
  return OpenResult::kOpened;
}

bool HoldsTradedWork(const InputStream& input) { return input.traded_work.has_value(); }

// What is left of the work that traded files started, once it is over: they are on top, as
// nothing that they run opens one of the user's.
void DropSpentTradedFiles() {
  if (command_files.empty() || !HoldsTradedWork(command_files.back())) return;
  // Its next line would be at work.
  RunLineOfTradedFile(true);
  if (TradedWorkIsOver()) std::erase_if(command_files, HoldsTradedWork);
}

InputStatus TakeFrom(InputStream& input, Wait wait, InputLine& line) {
  line.origin = input.origin;
  line.from_standard_input = &input == &standard_input;
  for (;;) {
    if (input.HasLine()) {
      if (TakeLine(input, line.text)) return InputStatus::kLine;
    } else if (input.state != ReadResult::kData) {
      return EndOfStream(wait);
    } else if (wait == Wait::kYes || ReadWouldNotWait(input.stream())) {
      ReadInput(input);
      if (wait == Wait::kNo && input.overlong && !input.HasLine()) return InputStatus::kNotYet;
    } else {
      return InputStatus::kNotYet;
    }
  }
}

}  // namespace

InputStatus Read(Wait wait, InputLine& line) {
  line.text.clear();
  DropSpentTradedFiles();
  InputStream& input = CurrentStream();
  const InputStatus status = TakeFrom(input, wait, line);
  // What runs until the next line is taken is this line's. An ended file is no longer there.
  RunLineOfTradedFile(status == InputStatus::kLine && HoldsTradedWork(input));
  return status;
}

InputStatus Read(Wait wait, std::string& text) {
  InputLine line;
  const InputStatus status = Read(wait, line);
  text = std::move(line.text);
  return status;
}

bool InputIsWatched() {
  // Nothing but input can end an analysis without limits.
  if (analyze_mode && search_depth_limit <= 0 && search_nodes_limit <= 0) return true;
  // Lines piped to the console are a script: each waits for the one before it.
  return !batch_mode && (xboard_mode || ics_mode || StandardInputIsTerminal());
}

bool CheckInput() {
  if (!InputIsWatched()) return false;
  const InputStream& input = CurrentStream();
  return input.HasLine() || input.state != ReadResult::kData || ReadWouldNotWait(input.stream());
}

OpenResult OpenToRead(const std::string& path, Origin origin, Contents contents, File& file) {
  return OpenFile(path, origin, contents, file, "");
}

OpenResult OpenOwnFile(const std::string& path, std::string_view what, Contents contents,
                       File& file) {
  return OpenFile(path, Origin::kTraded, contents, file, what);
}

File OpenFoundFile(const std::string& path) {
  bool not_regular = false;
  File file = File::OpenRegular(path, "rb", not_regular);
  if (file && (IsBeingWritten(file.Identity()) || IsStandardOutputFile(file.Identity()))) return {};
  return file;
}

OpenResult OpenToWrite(const std::string& path, Naming naming, Writing writing, OutputFile& file) {
  if (IsBeingWritten(IdentityOf(path))) {
    Print(kAlways, "ERROR.  no command may write %s, which the engine is writing\n", path.c_str());
    return OpenResult::kRefused;
  }
  file = OutputFile(path, naming, writing);
  return file ? OpenResult::kOpened : OpenResult::kFailed;
}

OpenResult OpenToWrite(const std::string& path, Naming naming, Writing writing, const File& input,
                       OutputFile& file) {
  if (IdentityOf(path) == input.Identity()) {
    Print(kAlways, "ERROR.  %s is the file being read, and is not written over\n", path.c_str());
    return OpenResult::kRefused;
  }
  return OpenToWrite(path, naming, writing, file);
}

OpenResult WriteFile(const std::string& path, Naming naming, Writing writing,
                     std::string_view text) {
  OutputFile file;
  const OpenResult opened = OpenToWrite(path, naming, writing, file);
  if (opened != OpenResult::kOpened) return opened;
  file.file().Write(text);
  return file.Commit() ? OpenResult::kOpened : OpenResult::kNotWritten;
}

void KeepFromCommands(std::initializer_list<const File*> files) { files_being_written = files; }

OpenResult OpenCommandFile(const std::string& path, Origin origin) {
  return PushCommandFile(path, origin, origin, "");
}

OpenResult OpenOwnCommandFile(const std::string& path, std::string_view what) {
  return PushCommandFile(path, Origin::kTraded, Origin::kUser, what);
}

void ReadClear() {
  if (!command_files.empty()) command_files.pop_back();
}

void ExitCommandFile(Origin origin) {
  if (origin == Origin::kUser || OpenCommandFiles() > files_of_the_user) ReadClear();
}

TradedFileRun::TradedFileRun() : outer_files_(files_of_the_user) {
  files_of_the_user = OpenCommandFiles();
}

TradedFileRun::~TradedFileRun() { files_of_the_user = outer_files_; }

int OpenCommandFiles() { return static_cast<int>(command_files.size()); }

bool MayNest(const std::string& path) {
  if (OpenCommandFiles() + files_read_through < kDeepestCommandFiles) return true;
  Print(kAlways, "ERROR.  command files open one another at most %d deep: %s\n",
        kDeepestCommandFiles, path.c_str());
  return false;
}

FileReadThrough::FileReadThrough() { ++files_read_through; }

FileReadThrough::~FileReadThrough() { --files_read_through; }

}  // namespace plovix
