#include "console/input.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "console/print.h"
#include "platform/file.h"
#include "platform/terminal.h"
#include "plovix/settings.h"

namespace plovix {
namespace {

constexpr size_t kMaxLineLength = 65535;

struct InputStream {
  File file;                // none for standard input
  std::string line_buffer;  // read, but not yet taken as lines
  ReadResult state = ReadResult::kData;
  bool overlong = false;  // the beginning of the line in the buffer has been thrown away
  Origin origin = Origin::kUser;

  std::FILE* stream() const { return file ? file.get() : stdin; }
  bool HasLine() const { return line_buffer.find('\n') != std::string::npos; }
};

InputStream standard_input;
std::vector<InputStream> command_files;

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

}  // namespace

InputStatus Read(Wait wait, InputLine& line) {
  line.text.clear();
  InputStream& input = CurrentStream();
  line.origin = input.origin;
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

OpenResult OpenCommandFile(const std::string& path, Origin origin) {
  File file = File::Open(path, "r");
  if (!file) return OpenResult::kMissing;
  const auto is_this_file = [&](const InputStream& open) {
    return open.file.Identity() == file.Identity();
  };
  if (std::ranges::any_of(command_files, is_this_file)) return OpenResult::kAlreadyOpen;
  InputStream& opened = command_files.emplace_back();
  opened.file = std::move(file);
  opened.origin = origin;
  return OpenResult::kOpened;
}

void ReadClear() {
  if (!command_files.empty()) command_files.pop_back();
}

int OpenCommandFiles() { return static_cast<int>(command_files.size()); }

}  // namespace plovix
