// Test suites: positions are searched one after another, and the moves found are checked against
// the answers. A suite is a file of EPD records, or of commands with "title" and "solution" lines.
#pragma once

#include "frontend/commands/command.h"

namespace plovix {

// Runs one line of the command language.
using CommandRunner = CommandResult (*)(std::string_view text, Origin origin);

CommandResult RunTestSuite(const CommandLine& line, CommandRunner run_command);

// The same as a row of the keyword table.
template <CommandRunner run_command>
CommandResult RunTestSuite(const CommandLine& line) {
  return RunTestSuite(line, run_command);
}

}  // namespace plovix
