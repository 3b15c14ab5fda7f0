#include "platform/named_pipes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <span>
#include <thread>

#include "platform/terminal.h"

namespace plovix {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kForever{-1};
constexpr milliseconds kRetryInterval{10};

// A program that lets go of one pipe has this long to turn up at the other before we give it up.
constexpr milliseconds kGrace{2000};

bool Poll(std::span<pollfd> ends, milliseconds patience) {
  for (;;) {
    const int ready = poll(ends.data(), ends.size(), static_cast<int>(patience.count()));
    if (ready >= 0 || errno != EINTR) return ready > 0;
  }
}

// The referee makes both pipes; a name that holds anything else was not left by it.
bool IsPipe(const File& file) {
  struct stat status {};
  return file && fstat(fileno(file.get()), &status) == 0 && S_ISFIFO(status.st_mode);
}

bool WriterHasLeft(const File& input) {
  pollfd end{fileno(input.get()), 0, 0};
  return Poll({&end, 1}, milliseconds{0});
}

// A blocking open would wait for ever on a program that has died, so we try until there is a
// reader.
int OpenOnceRead(const std::string& path, const File& input) {
  for (milliseconds abandoned{0}; abandoned < kGrace;) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0 || errno != ENXIO) return descriptor;
    std::this_thread::sleep_for(kRetryInterval);
    if (WriterHasLeft(input)) abandoned += kRetryInterval;
  }
  return -1;
}

}  // namespace

std::optional<NamedPipes> NamedPipes::Open(const std::string& output_path,
                                           const std::string& input_path) {
  NamedPipes pipes;
  pipes.input_ = File::Adopt(open(input_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), "r");
  if (!IsPipe(pipes.input_)) return std::nullopt;
  pipes.output_ = File::Adopt(OpenOnceRead(output_path, pipes.input_), "a");
  if (!IsPipe(pipes.output_)) return std::nullopt;
  fcntl(fileno(pipes.output_.get()), F_SETFL, O_APPEND);  // from here on, writes wait for room
  return pipes;
}

bool NamedPipes::Send(const std::string& line) {
  output_.Write(line + "\n");
  return output_.Flush();
}

bool NamedPipes::Receive(std::string& line, size_t max_length) {
  while (unread_.find('\n') == std::string::npos) {
    if (unread_.size() > max_length || !WaitForInput()) return false;
    if (ReadRaw(input_.get(), unread_) == ReadResult::kData) continue;
    if (unread_.empty()) return false;
    unread_ += '\n';
  }
  line = unread_.substr(0, unread_.find('\n'));
  unread_.erase(0, line.size() + 1);
  BlankControlCharacters(line);
  return line.size() <= max_length;
}

// A read would take a pipe that has had no writer yet for one that has ended; a poll does not.
bool NamedPipes::WaitForInput() const {
  std::array<pollfd, 2> ends = {{{fileno(input_.get()), POLLIN, 0}, {fileno(output_.get()), 0, 0}}};
  return Poll(ends, kForever) && Poll(std::span(ends).first(1), kGrace);
}

}  // namespace plovix
