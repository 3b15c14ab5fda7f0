// Command lines, as a user or an interface would type them, each line of the input one command.
// The engine starts up once in a scratch directory, and every input runs there, in a sandbox that
// no path leaves and no program is started from. Lines that are the shell's, or that would run for
// as long as they are asked to, are not given to the engine: the other targets and the tests see to
// what they do.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/input.h"
#include "frontend/commands/option.h"
#include "frontend/startup.h"
#include "fuzz_target.h"
#include "game/game.h"
#include "plovix/game_state.h"
#include "plovix/search_tree.h"
#include "position/move_text.h"
#include "position/validate.h"
#include "sandbox.h"

namespace plovix::fuzz {
namespace {

constexpr size_t kMostLines = 32;
constexpr int kDeepestPerft = 3;

std::filesystem::path home;
std::filesystem::path scratch;

// Searches and timings that run as long as they are asked to, threads, sizes of memory, the tables
// (which end the program when they are damaged), named pipes, and the end of the program.
constexpr std::array kWithheld = {"analyze", "annotate", "annotateh", "annotatet", "bench",
                                  "cache",   "edit",     "egtb",      "end",       "exit",
                                  "hash",    "hashp",    "mt",        "perf",      "quit",
                                  "smpmt",   "speech",   "tbpath",    "test"};
constexpr std::array kWithheldEpd = {"epdcomm", "epdenum", "epdpfga"};

bool IsWithheld(const std::string& line) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  if (line[start] == '!') return true;
  const std::string_view keyword = KeywordOf(line);
  if (std::ranges::find(kWithheld, keyword) != kWithheld.end()) return true;
  if (keyword == "perft") return ToInt(CommandLine(line, Origin::kUser).Whole()[1]) > kDeepestPerft;
  const std::string first = ReadParse(line)[0];
  return std::ranges::find(kWithheldEpd, first) != kWithheldEpd.end();
}

// As the game loop does: a line that is no command may be the opponent's move. Whatever the line
// did, the game's position must still hold together.
void Run(const std::string& line) {
  if (IsWithheld(line)) return;
  if (Option(line, Origin::kUser) == CommandResult::kNotACommand) {
    const MoveWord move = InputMove(root_tree, ReadParse(line)[0], 0, wtm, Report::kErrors);
    if (move != kNoMove) PlayMove(move);
  }
  ValidatePosition(root_tree, 0, kNoMove, "command");
}

// Lines of command files that the commands opened run as they would in the game loop.
void RunCommandFiles() {
  for (std::string line; OpenCommandFiles() > 0;) {
    if (Read(Wait::kNo, line) == InputStatus::kLine) Run(line);
  }
}

void EmptyScratch() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(scratch, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

void Leave() {
  std::error_code ignored;
  std::filesystem::current_path(home, ignored);
  std::filesystem::remove_all(scratch, ignored);
}

}  // namespace
}  // namespace plovix::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace plovix::fuzz;
  home = std::filesystem::current_path();
  scratch = home / ("command-fuzz." + std::to_string(getpid()));
  std::filesystem::create_directory(scratch);
  std::atexit(Leave);
  // Standard input ends at once, so nothing waits for a line from it.
  Require(std::freopen("/dev/null", "r", stdin) != nullptr);
  std::filesystem::current_path(scratch);
  {
    const Sandbox sandbox;
    // The sandbox must hold before anything runs in it.
    Require(std::fopen("../outside", "w") == nullptr && std::system("true") == -1 &&
            RefusedCalls() == 2);
    plovix::StartUp({"hash=64K", "hashp=64K"});
  }
  std::filesystem::current_path(home);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plovix;
  using namespace plovix::fuzz;
  std::filesystem::current_path(scratch);
  EmptyScratch();
  {
    const Sandbox sandbox;
    Run("new");
    std::string_view input = TextOf(data, size);
    for (size_t lines = 0; !input.empty() && lines < kMostLines; ++lines) {
      const size_t end = std::min(input.find('\n'), input.size());
      Run(std::string(input.substr(0, end)));
      input.remove_prefix(std::min(end + 1, input.size()));
      RunCommandFiles();
    }
  }
  std::filesystem::current_path(home);
  return 0;
}
