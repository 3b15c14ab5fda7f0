/*
 * Reads and polls the descriptor beneath a stream, past the stream's own buffer. Input that stdio
 * has already buffered is therefore invisible here, and the two ways of reading must not be mixed
 * on one stream.
 */
#include "platform/terminal.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace plovix {
namespace {

constexpr int kForever = -1;

bool WaitUntilReadable(std::FILE* stream, int milliseconds) {
  pollfd request{fileno(stream), POLLIN, 0};
  // A hang-up counts as readable too, because the read that follows returns at once; a time-out or
  // a failed poll does not.
  return poll(&request, 1, milliseconds) > 0;
}

}  // namespace

ReadResult ReadRaw(std::FILE* stream, std::string& text) {
  std::array<char, 512> piece;
  for (;;) {
    const ssize_t count = read(fileno(stream), piece.data(), piece.size());
    if (count > 0) {
      text.append(piece.data(), static_cast<size_t>(count));
      return ReadResult::kData;
    }
    if (count == 0) return ReadResult::kEnd;
    if (errno == EAGAIN) {
      WaitUntilReadable(stream, kForever);  // some interfaces hand over a non-blocking pipe
    } else if (errno != EINTR) {
      return ReadResult::kError;
    }
  }
}

bool ReadWouldNotWait(std::FILE* stream) { return WaitUntilReadable(stream, 0); }

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

const char* VideoCode(Video video) {
  if (isatty(STDOUT_FILENO) == 0) return "";
  return video == Video::kReverse ? "\033[7m" : "\033[0m";
}

}  // namespace plovix
