// The commands that give the engine its endgame tablebases, and the memory to cache them in.
#pragma once

#include "frontend/commands/command.h"

namespace plovix {

// Until tables have been found, looks for them. From then on it shows their line, or with a number
// limits the men that the search probes with.
CommandResult UseTablebases(const CommandLine& line);

CommandResult SetCacheSize(const CommandLine& line);

}  // namespace plovix
