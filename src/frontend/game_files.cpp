#include "frontend/game_files.h"

#include <algorithm>
#include <cstdio>

#include "console/format.h"
#include "console/print.h"
#include "game/history.h"

namespace plovix {
namespace {

std::string NumberedPath(const char* name, int number) {
  return Format("%s/%s.%03d", log_directory.c_str(), name, number);
}

// Finds a number and makes its log and history files. Both are made new, so that neither another
// copy of the program in the directory nor a link that an archive planted there is written through:
// a number whose log or history file is there in any form is taken.
int InitializeGetLogID() {
  for (int number = std::max(log_id, 1);; ++number) {
    const std::string log = NumberedPath("log", number);
    if (NameIsTaken(log) || NameIsTaken(NumberedPath("game", number))) continue;
    bool taken = false;
    log_file = File::CreateNew(log, "w", taken);
    if (taken) continue;
    history_file = File::CreateNew(NumberedPath("game", number), "w+", taken);
    if (!taken) return number;
    if (log_file) std::remove(log.c_str());
    log_file.Close();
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
}

}  // namespace plovix
