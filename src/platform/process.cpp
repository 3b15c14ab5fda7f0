/*
 * Starts other programs and waits for them, and changes how this process takes signals that would
 * end it by default. Standard output is flushed before a program starts, so that text still
 * buffered here comes out ahead of the program's own.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace plovix {

int ProcessId() { return getpid(); }

void IgnoreInterruptSignal() { std::signal(SIGINT, SIG_IGN); }

void SurviveFailedWrites() {
  // An empty handler, because programs that we start would inherit an ignored signal.
  struct sigaction action {};
  action.sa_handler = [](int) {};
  action.sa_flags = SA_RESTART;
  sigaction(SIGPIPE, &action, nullptr);
  sigaction(SIGXFSZ, &action, nullptr);
}

void RunShellCommand(const std::string& command) {
  std::fflush(stdout);
  [[maybe_unused]] const int status = std::system(command.c_str());
}

void RunProgram(const std::string& path, const std::string& argument) {
  std::fflush(stdout);
  const std::array<char*, 3> arguments = {const_cast<char*>(path.c_str()),
                                          const_cast<char*>(argument.c_str()), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, path.c_str(), nullptr, nullptr, arguments.data(), environ) != 0) return;
  // A handled signal can interrupt the wait; without another try we would return while the program
  // still runs.
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace plovix
