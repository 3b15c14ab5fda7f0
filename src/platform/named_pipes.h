// A conversation in lines with another program, over two named pipes that it has made.
#pragma once

#include <optional>
#include <string>

#include "platform/file.h"

namespace plovix {

class NamedPipes {
 public:
  // Waits for the other program, which may open its ends in either order. Nothing if a pipe is
  // missing, or if the other program leaves first. No file is ever created.
  static std::optional<NamedPipes> Open(const std::string& output_path,
                                        const std::string& input_path);

  // Both are false once the other program has left; so is a line that outgrows `max_length`.
  bool Send(const std::string& line);
  bool Receive(std::string& line, size_t max_length);

 private:
  bool WaitForInput() const;

  File output_;
  File input_;
  std::string unread_;
};

}  // namespace plovix
