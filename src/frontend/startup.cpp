#include "frontend/startup.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "book/book_file.h"
#include "book/probe.h"
#include "console/input.h"
#include "console/print.h"
#include "evaluation/pawn_hash.h"
#include "evaluation/weights.h"
#include "frontend/commands/option.h"
#include "frontend/commands/protocol_commands.h"
#include "frontend/commands/tablebase_commands.h"
#include "frontend/game_files.h"
#include "frontend/interrupt.h"
#include "frontend/new_game.h"
#include "frontend/tools/epd_commands.h"
#include "game/game.h"
#include "game/history.h"
#include "platform/nodes.h"
#include "platform/process.h"
#include "platform/worker_team.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"
#include "position/tables.h"
#include "search/hash.h"
#include "search/hooks.h"
#include "search/thread.h"

namespace plovix {
namespace {

enum class Stage { kBeforeFiles, kReady };

// Where plovix.rc is read from.
std::string rc_directory = ".";

// Once refused, it is not tried in the second pass, which would say so again.
bool rc_file_refused = false;

void ReadEnvironment() {
  constexpr size_t kLongestPath = 127;
  for (const auto& [name, directory] :
       {std::pair{"PLOVIX_BOOK_PATH", &book_directory},
        std::pair{"PLOVIX_LOG_PATH", &log_directory}, std::pair{"PLOVIX_TB_PATH", &tb_directory},
        std::pair{"PLOVIX_RC_PATH", &rc_directory}}) {
    if (const char* value = std::getenv(name)) {
      *directory = std::string_view(value).substr(0, kLongestPath);
    }
  }
}

Stage StageOf(std::string_view line) {
  return KeywordOf(line).ends_with("path") ? Stage::kBeforeFiles : Stage::kReady;
}

void RunOrComplain(const InputLine& line, const char* source) {
  if (Option(line.text, line.origin) == CommandResult::kNotACommand) {
    Write("ERROR \"%s\" is unknown %s option\n", line.text.c_str(), source);
  }
}

void RunArguments(const std::vector<std::string>& arguments, Stage stage) {
  for (const std::string& argument : arguments) {
    // "log" numbers the log before it is opened, and closes it afterwards.
    const bool due = StageOf(argument) == stage || KeywordOf(argument) == "log";
    if (due && argument != "c") RunOrComplain({argument, Origin::kUser}, "command-line");
  }
}

void RunRcFile(Stage stage) {
  if (rc_file_refused) return;
  const int outer_files = OpenCommandFiles();
  // The file is the user's, but anything may lie under its name.
  rc_file_refused =
      OpenOwnCommandFile(rc_directory + "/plovix.rc", "the rc file") == OpenResult::kRefused;
  for (InputLine line; OpenCommandFiles() > outer_files;) {
    const bool from_input_file = OpenCommandFiles() > outer_files + 1;
    if (Read(Wait::kYes, line) != InputStatus::kLine) continue;
    if (StageOf(line.text) == stage || from_input_file) RunOrComplain(line, "rc-file");
  }
}

void Initialize() {
  InitializePositionTables();
  BeginGame();
  EGInit();
  OpenBookFiles();
  KeepFromCommands({&log_file, &history_file});
  OpenGameFiles();
  if (!ResizeHashTable(kDefaultHashBuckets) || !ResizePawnHashTable(kDefaultPawnHashEntries) ||
      !ThreadMalloc(0)) {
    PlovixExit(ENOMEM);
  }
  InitializeHashTables();
  InitializeEvaluation();
  search_hooks = {.book = Book, .interrupt = Interrupt};
}

void Greet() {
  Print(kGeneral, "\nPlovix v%s (%d cpus)\n\n", version, ThreadCount());
  if (ics_mode) Write("*whisper Hello from Plovix v%s! (%d cpus)\n", version, ThreadCount());
}

void LoadDefaultPersonality() {
  if (!FileExists("plovix.cpf")) return;
  Print(kAlways, "using default personality file \"plovix.cpf\"\n");
  // Nobody chose it: it is whatever lies in the working directory.
  Option("personality load plovix.cpf", Origin::kTraded);
}

}  // namespace

void StartUp(const std::vector<std::string>& arguments) {
  const bool under_interface =
      std::getenv("PLOVIX_XBOARD") != nullptr || (!arguments.empty() && arguments[0] == "xboard");
  // An interface that believes us thinking may interrupt us as soon as it has started us.
  if (under_interface) IgnoreInterruptSignal();
  SurviveFailedWrites();
  ReadEnvironment();
  // An interface waits for the rest of the features only if it hears from us at once.
  if (under_interface) HoldFeatures();
  WriteText(WinNumaInit().report);
  SizeWorkerTeam(ThreadCount());

  starting_up = true;
  RunArguments(arguments, Stage::kBeforeFiles);
  RunRcFile(Stage::kBeforeFiles);
  Initialize();
  RunArguments(arguments, Stage::kReady);
  epd_enabled = true;
  RunRcFile(Stage::kReady);
  starting_up = false;

  Greet();
  SaveGameDefaults();
  LoadDefaultPersonality();
}

}  // namespace plovix
