// The commands that list, change, save and load the engine's playing character.
#pragma once

#include <string>

#include "frontend/commands/command.h"

namespace plovix {

// Where personality files are saved, and looked for when no directory is named.
inline std::string pers_directory = ".";

CommandResult EvaluationCommand(const CommandLine& line);
CommandResult PersonalityCommand(const CommandLine& line);

}  // namespace plovix
