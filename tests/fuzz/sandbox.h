// Keeps the command target in its scratch directory. While the sandbox is closed, every path that
// the process opens, renames or removes must be relative to the working directory and must not
// leave it by "..", and no program can be started at all: such calls fail as if not permitted.
#pragma once

namespace plovix::fuzz {

// How many calls have been refused.
int RefusedCalls();

class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;
};

}  // namespace plovix::fuzz
