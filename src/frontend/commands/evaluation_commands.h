// The commands that list, change, save and load the engine's playing character.
#pragma once

#include "frontend/commands/command.h"

namespace plovix {

CommandResult EvaluationCommand(const CommandLine& line);
CommandResult PersonalityCommand(const CommandLine& line);

}  // namespace plovix
