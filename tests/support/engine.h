// The real program, run in a scratch directory and spoken to through pipes or a terminal.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace plovix::test {

struct Launch {
  std::vector<std::string> arguments = {};
  std::vector<std::string> environment = {};  // NAME=value
  bool terminal = false;
  // Writes beyond this many bytes of any file fail, as on a full disk.
  std::optional<size_t> file_size_limit = {};
  // Every flock fails with ENOLCK, as on a file system that gives no locks.
  bool without_file_locks = false;
};

// What a program that has ended cost, in seconds.
struct Cost {
  double processor = 0;  // in all its threads
  double wall = 0;       // from its start to its end
};

class Engine {
 public:
  explicit Engine(const ScratchDirectory& directory, const Launch& launch = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Sends the lines, and a line end after the last.
  void Send(const std::string& lines);

  // The output from where the last wait ended up to and including `text`. The test fails if the
  // program ends or stays silent instead.
  std::string WaitFor(const std::string& text);

  // Waits for `text`, and returns the rest of its line.
  std::string RestOfLine(const std::string& text);

  // Ends the input and returns the remaining output. The test fails on another exit code.
  std::string Finish(int exit_code = 0);

  // Once Finish has returned.
  const Cost& cost() const { return cost_; }

  void Kill();
  pid_t pid() const { return pid_; }

 private:
  bool Receive();
  void CloseInput();

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  bool terminal_;
  std::string unread_;
  std::chrono::steady_clock::time_point started_;
  Cost cost_;
};

// The whole output of the program for these lines.
std::string RunEngine(const ScratchDirectory& directory, const std::string& lines,
                      const Launch& launch = {});
std::string RunEngine(const std::string& lines);

// Lines in, text out.
struct Transcript {
  std::string input;
  std::vector<std::string> expected;        // all of them, in this order
  std::vector<std::string> forbidden = {};  // none of them
};

void ExpectOutput(const std::string& output, const Transcript& transcript);

// Runs each in an empty directory of its own.
void ExpectTranscripts(const std::vector<Transcript>& transcripts);

// Debian's pgn-extract, another program's reading of the PGN that ours writes. A test that needs it
// checks what it can without it and then skips, saying so.
inline constexpr const char* kWithoutPgnExtract =
    "pgn-extract is not installed (scripts/install-packages test installs it)";
bool HasPgnExtract();

// Runs it in the directory with these arguments, and returns what it said on its error output.
std::string PgnExtract(const ScratchDirectory& directory, const std::string& arguments);

}  // namespace plovix::test
