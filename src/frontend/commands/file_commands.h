// The commands for directories, the log, command files and help, and the end of the program.
#pragma once

#include "frontend/commands/command.h"

namespace plovix {

CommandResult SetPath(const CommandLine& line);
CommandResult LogCommand(const CommandLine& line);
CommandResult InputFile(const CommandLine& line);
CommandResult ExitFile(const CommandLine& line);
CommandResult Help(const CommandLine& line);
CommandResult Quit(const CommandLine& line);

}  // namespace plovix
