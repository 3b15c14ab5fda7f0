// The commands that set the limits and the shape of the search, its tables and its threads.
#pragma once

#include "frontend/commands/command.h"

namespace plovix {

CommandResult SetDepth(const CommandLine& line);
CommandResult SetNodeLimit(const CommandLine& line);
CommandResult SetSearchMove(const CommandLine& line);
CommandResult PonderCommand(const CommandLine& line);
template <bool on>
CommandResult SetPondering(const CommandLine& line);
CommandResult SetExtensions(const CommandLine& line);
CommandResult SetReductions(const CommandLine& line);
CommandResult SetNullDepth(const CommandLine& line);
CommandResult SetSwindle(const CommandLine& line);
CommandResult SetNoise(const CommandLine& line);
CommandResult SetMode(const CommandLine& line);
CommandResult SetDrawScore(const CommandLine& line);
CommandResult SetHashSize(const CommandLine& line);
CommandResult SetPawnHashSize(const CommandLine& line);
CommandResult SetThreads(const CommandLine& line);
CommandResult SetSplitDepth(const CommandLine& line);
CommandResult SetThreadGroup(const CommandLine& line);
CommandResult SetThreadsNice(const CommandLine& line);
CommandResult SetRootSplit(const CommandLine& line);

// While a personality file runs, the commands in it do not report.
inline bool personality_loading = false;

}  // namespace plovix
