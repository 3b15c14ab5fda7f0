// From the start of the process to the first prompt.
#pragma once

#include <string>
#include <vector>

namespace plovix {

// The command line or the rc file is being run.
inline bool starting_up = false;

// Every argument and every line of the rc file is a command. Those that say where files are run
// before any file is opened; the others run once everything is ready.
void StartUp(const std::vector<std::string>& arguments);

}  // namespace plovix
