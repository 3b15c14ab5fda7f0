// The speed tests: of the search, of the move generators, and of a count of all move sequences.
#pragma once

#include "frontend/commands/command.h"

namespace plovix {

CommandResult RunBenchmark(const CommandLine& line);
CommandResult RunGeneratorTest(const CommandLine& line);
CommandResult RunPerft(const CommandLine& line);

}  // namespace plovix
