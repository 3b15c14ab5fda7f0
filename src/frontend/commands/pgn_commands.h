// The commands that read, write and show the record of the game.
#pragma once

#include "frontend/commands/command.h"

namespace plovix {

CommandResult ReadGame(const CommandLine& line);
CommandResult SaveGame(const CommandLine& line);
CommandResult ShowTags(const CommandLine& line);
CommandResult SetTag(const CommandLine& line);
CommandResult ShowHistory(const CommandLine& line);

}  // namespace plovix
