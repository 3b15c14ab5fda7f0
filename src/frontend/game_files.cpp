#include "frontend/game_files.h"

#include <algorithm>

#include "console/format.h"
#include "console/print.h"
#include "game/history.h"

namespace plovix {
namespace {

std::string NumberedPath(const char* name, int number) {
  return Format("%s/%s.%03d", log_directory.c_str(), name, number);
}

// Finds a number and opens its history file. Two copies of the program in one directory must not
// share one, so the number is free only if it has no log and nobody holds its history.
int InitializeGetLogID() {
  if (log_id != 0 && log_path.empty()) {
    bool in_use = false;
    history_file = File::Claim(NumberedPath("game", log_id), in_use);
    if (in_use) history_file = File::Open(NumberedPath("game", log_id), "w+");
    return log_id;
  }
  for (int number = std::max(log_id, 1);; ++number) {
    if (FileExists(NumberedPath("log", number))) continue;
    bool in_use = false;
    history_file = File::Claim(NumberedPath("game", number), in_use);
    if (!in_use) return number;
  }
}

}  // namespace

void OpenGameFiles() {
  log_file.Close();
  history_file.Close();
  const int number = InitializeGetLogID();
  log_id = number + 1;
  log_path = NumberedPath("log", number);
  if (!history_file) {
    Write("ERROR, unable to open game history file, exiting\n");
    PlovixExit(1);
  }
  log_file = File::Open(log_path, "w");
}

}  // namespace plovix
