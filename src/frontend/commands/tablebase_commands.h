// The commands that give the engine its endgame tablebases, and the memory to cache them in.
#pragma once

#include <string>

#include "frontend/commands/command.h"

namespace plovix {

// The directories in which the tables are looked for, separated by "," or ";".
inline std::string tb_directory = "./TB";

// Until tables have been found, looks for them. From then on it shows their line, or with a number
// limits the men that the search probes with.
CommandResult UseTablebases(const CommandLine& line);

CommandResult SetCacheSize(const CommandLine& line);

}  // namespace plovix
