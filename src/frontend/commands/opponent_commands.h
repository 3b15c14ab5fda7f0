// The lists of known opponents, and how the engine adapts when an interface names one of them.
#pragma once

#include "frontend/commands/command.h"

namespace plovix {

CommandResult EditOpponentList(const CommandLine& line);
CommandResult NameOpponent(const CommandLine& line);

}  // namespace plovix
