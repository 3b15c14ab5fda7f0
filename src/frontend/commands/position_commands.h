// The commands that fetch a position, mirror it, and show what the evaluation makes of it.
#pragma once

#include "frontend/commands/command.h"

namespace plovix {

CommandResult SetUpWild(const CommandLine& line);
CommandResult LoadPosition(const CommandLine& line);
CommandResult Flip(const CommandLine& line);
CommandResult Flop(const CommandLine& line);
CommandResult ShowScore(const CommandLine& line);

}  // namespace plovix
