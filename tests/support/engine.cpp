/*
 * Runs the engine as a child process and talks to it as a user would, over pipes or a
 * pseudo-terminal. The constructor starts the program, Send feeds it, Receive gathers its output
 * in unread_, and the waiting calls take text from the front of that buffer. Finish ends the
 * input, drains the output and checks the exit code, while the destructor kills a program that is
 * still running. The functions at the end build whole runs and output checks on top of this.
 */
#include "support/engine.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace plovix::test {
namespace {

// Debian puts pgn-extract in /usr/games, which is not always on the path.
constexpr const char* kPgnExtract = "PATH=$PATH:/usr/games pgn-extract";

// Long enough for a sanitizer build on a busy machine; only a failing test ever waits so long.
constexpr int kPatienceMilliseconds = 120000;

// Our ends pass to the Engine, which closes them. Their ends serve the child and are closed in the
// parent after the fork.
struct Channel {
  int our_input, our_output;
  int their_input, their_output;
};

Channel OpenPipes() {
  std::array<int, 2> down{};
  std::array<int, 2> up{};
  if (pipe2(down.data(), O_CLOEXEC) != 0 || pipe2(up.data(), O_CLOEXEC) != 0) std::abort();
  return {down[1], up[0], down[0], up[1]};
}

// Line by line like any terminal, but without echo and without changing line ends.
Channel OpenTerminal() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) std::abort();
  // O_NOCTTY keeps this terminal from becoming the controlling terminal of the test process.
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios mode{};
  tcgetattr(slave, &mode);
  mode.c_lflag &= ~ECHO;
  mode.c_oflag &= ~OPOST;
  tcsetattr(slave, TCSANOW, &mode);
  // Each direction gets a descriptor of its own, so that input_ and output_ can be closed
  // separately, just as with pipes.
  return {master, fcntl(master, F_DUPFD_CLOEXEC, 0), slave, fcntl(slave, F_DUPFD_CLOEXEC, 0)};
}

// A filter of the system calls that refuses flock and lets everything else through. It is kept
// across the exec, and needs no privileges once the process has given up gaining any.
bool RefuseFileLocks() {
#if defined(__x86_64__)
  constexpr uint32_t kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  constexpr uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#else
  constexpr uint32_t kArchitecture = 0;  // whose system calls this filter does not know
#endif
  if (kArchitecture == 0) return false;
  constexpr uint16_t kLoad = BPF_LD | BPF_W | BPF_ABS;
  constexpr uint16_t kJumpIfEqual = BPF_JMP | BPF_JEQ | BPF_K;
  constexpr uint16_t kReturn = BPF_RET | BPF_K;
  // Jumps count from the following instruction. A matching architecture skips the first return;
  // any other is allowed through, because call numbers mean something else there. Then flock falls
  // through to the return that makes it fail with ENOLCK, and every other call skips that one and
  // is allowed.
  std::array<sock_filter, 7> filter = {{
      {kLoad, 0, 0, offsetof(seccomp_data, arch)},
      {kJumpIfEqual, 1, 0, kArchitecture},
      {kReturn, 0, 0, SECCOMP_RET_ALLOW},
      {kLoad, 0, 0, offsetof(seccomp_data, nr)},
      {kJumpIfEqual, 0, 1, SYS_flock},
      {kReturn, 0, 0, SECCOMP_RET_ERRNO | ENOLCK},
      {kReturn, 0, 0, SECCOMP_RET_ALLOW},
  }};
  const sock_fprog program{filter.size(), filter.data()};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// The pointers lead into the strings themselves, so texts must outlive them and stay unchanged.
// execve needs the null at the end.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

Engine::Engine(const ScratchDirectory& directory, const Launch& launch)
    : terminal_(launch.terminal) {
  std::vector<std::string> arguments = launch.arguments;
  arguments.insert(arguments.begin(), PLOVIX_PROGRAM);
  // Its own variables come from the test alone, and the parallel run-time gets none: it runs as
  // a user would start it.
  std::vector<std::string> environment = launch.environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view name(*variable);
    if (!name.starts_with("PLOVIX_") && !name.starts_with("OMP_") && !name.starts_with("GOMP_")) {
      environment.emplace_back(name);
    }
  }
  // Built before the fork, so that the child has nothing to allocate before it becomes the engine.
  const std::vector<char*> argv = Pointers(arguments);
  const std::vector<char*> envp = Pointers(environment);
  const Channel channel = terminal_ ? OpenTerminal() : OpenPipes();

  started_ = std::chrono::steady_clock::now();
  pid_ = fork();
  if (pid_ == 0) {
    // dup2 leaves the close-on-exec flag off the copies, so these two survive the exec while the
    // original descriptors close by themselves.
    dup2(channel.their_input, STDIN_FILENO);
    dup2(channel.their_output, STDOUT_FILENO);
    if (launch.file_size_limit) {
      const rlimit limit{*launch.file_size_limit, *launch.file_size_limit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (launch.without_file_locks && !RefuseFileLocks()) {
      constexpr std::string_view kFailure = "the test cannot refuse file locks here\n";
      [[maybe_unused]] const ssize_t count = write(STDOUT_FILENO, kFailure.data(), kFailure.size());
      _exit(127);
    }
    // The directory changes first, so a relative program path would be looked up from the scratch
    // directory.
    if (chdir(directory.path().c_str()) == 0) execve(argv[0], argv.data(), envp.data());
    // _exit skips the exit handlers and buffered output that the child has inherited from the
    // test.
    _exit(127);
  }
  // As long as the parent held the child's output end, reading would never come to an end of file.
  close(channel.their_input);
  close(channel.their_output);
  input_ = channel.our_input;
  output_ = channel.our_output;
  // Lets Send attempt a write at any time without getting stuck. On a terminal the flag reaches
  // output_ as well, since both descriptors share one open file; Receive polls before it reads.
  fcntl(input_, F_SETFL, O_NONBLOCK);
}

Engine::~Engine() {
  Kill();
  close(input_);
  // After Finish on pipes input_ is already -1, and closing that merely returns an error.
  close(output_);
}

void Engine::Send(const std::string& lines) {
  const std::string text = lines + "\n";
  for (size_t sent = 0; sent < text.size();) {
    // The program may have to get rid of output before it takes more input.
    std::array<pollfd, 2> ends = {{{input_, POLLOUT, 0}, {output_, POLLIN, 0}}};
    ASSERT_GT(poll(ends.data(), ends.size(), kPatienceMilliseconds), 0) << "input is not taken";
    // If output has ended the rest of the text is dropped without a failure here; Finish then
    // judges the exit code.
    if (ends[1].revents != 0 && !Receive()) return;
    const ssize_t count = write(input_, text.data() + sent, text.size() - sent);
    // A short write advances by what was taken, and a refused one goes back to poll.
    if (count > 0) sent += static_cast<size_t>(count);
  }
}

bool Engine::Receive() {
  pollfd end{output_, POLLIN, 0};
  if (poll(&end, 1, kPatienceMilliseconds) <= 0) {
    ADD_FAILURE() << "the program fell silent after:\n" << unread_;
    // Only kills; the process is still to be collected by Finish or Kill, so pid_ is kept.
    kill(pid_, SIGKILL);
    return false;
  }
  std::array<char, 4096> piece;
  const ssize_t count = read(output_, piece.data(), piece.size());
  if (count > 0) unread_.append(piece.data(), static_cast<size_t>(count));
  // A pipe ends with 0 and a terminal with an error once the program is gone. Both mean that no
  // more is coming.
  return count > 0;
}

std::string Engine::WaitFor(const std::string& text) {
  while (unread_.find(text) == std::string::npos) {
    if (!Receive()) {
      ADD_FAILURE() << "never saw \"" << text << "\" in:\n" << unread_;
      return std::exchange(unread_, "");
    }
  }
  // Takes everything up to and including the text and keeps the rest for the next call: with
  // "ab\ncd" waiting, a wait for a line end returns "ab\n" and leaves "cd".
  std::string taken = unread_.substr(0, unread_.find(text) + text.size());
  unread_.erase(0, taken.size());
  return taken;
}

std::string Engine::RestOfLine(const std::string& text) {
  WaitFor(text);
  const std::string line = WaitFor("\n");
  return line.substr(0, line.find('\n'));
}

void Engine::CloseInput() {
  if (terminal_) {
    // Control-D at the start of a line is the terminal's end of input, and Send always ends its
    // text with a line end. Closing input_ would tell the program nothing, as output_ keeps the
    // terminal open.
    [[maybe_unused]] const ssize_t count = write(input_, "\x04", 1);
  } else {
    // The -1 keeps the destructor from closing a number that may since belong to another file.
    close(std::exchange(input_, -1));
  }
}

std::string Engine::Finish(int exit_code) {
  CloseInput();
  // Draining comes before waiting, because a program blocked on a full pipe would never exit.
  while (Receive()) {
  }
  int status = 0;
  rusage usage{};
  // wait4 gives the processor time of this child alone. With pid_ at -1 a later Kill does nothing.
  wait4(std::exchange(pid_, -1), &status, 0, &usage);
  cost_ = {Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
           std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count()};
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == exit_code)
      << "wait status " << status << " after:\n"
      << unread_;
  return std::exchange(unread_, "");
}

void Engine::Kill() {
  // Needed for more than speed: kill with -1 would signal every process that the test may signal.
  if (pid_ < 0) return;
  kill(pid_, SIGKILL);
  waitpid(std::exchange(pid_, -1), nullptr, 0);
}

std::string RunEngine(const ScratchDirectory& directory, const std::string& lines,
                      const Launch& launch) {
  Engine engine(directory, launch);
  engine.Send(lines);
  return engine.Finish();
}

// The temporary directory lives until the whole expression is done, and so outlasts the run.
std::string RunEngine(const std::string& lines) { return RunEngine(ScratchDirectory(), lines); }

void ExpectOutput(const std::string& output, const Transcript& transcript) {
  SCOPED_TRACE("input:\n" + transcript.input + "\noutput:\n" + output);
  size_t from = 0;
  for (const std::string& text : transcript.expected) {
    const size_t at = output.find(text, from);
    ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << text;
    // The search goes on behind the match, so texts must come in order and may not overlap. In "a
    // b a", the list "b", "a" finds the second a.
    from = at + text.size();
  }
  // Forbidden texts are looked for in the whole output, wherever the expected ones were found.
  for (const std::string& text : transcript.forbidden) {
    EXPECT_EQ(output.find(text), std::string::npos) << "must not appear: " << text;
  }
}

void ExpectTranscripts(const std::vector<Transcript>& transcripts) {
  for (const Transcript& transcript : transcripts) {
    ExpectOutput(RunEngine(transcript.input), transcript);
  }
}

bool HasPgnExtract() {
  static const bool installed =
      std::system((std::string(kPgnExtract) + " --version >/dev/null 2>&1").c_str()) == 0;
  return installed;
}

std::string PgnExtract(const ScratchDirectory& directory, const std::string& arguments) {
  // The arguments reach the shell as they are, so redirections work in them, and relative file
  // names refer to the scratch directory.
  const std::string command =
      "cd '" + directory.path() + "' && " + kPgnExtract + " " + arguments + " 2>pgn-extract.err";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return directory.Get("pgn-extract.err");
}

}  // namespace plovix::test
