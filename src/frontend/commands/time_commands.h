// The commands that set the time control and the clocks, and how time is spent.
#pragma once

#include "frontend/commands/command.h"

namespace plovix {

CommandResult SetLevel(const CommandLine& line);
// Under an interface this sets the engine's clock in hundredths of a second. From the console it
// sets a whole time control and is refused during a search.
CommandResult SetTime(const CommandLine& line);
CommandResult SetOpponentTime(const CommandLine& line);
CommandResult SetSearchTime(const CommandLine& line);
CommandResult SetClocks(const CommandLine& line);
CommandResult SetClocksAndMoves(const CommandLine& line);
CommandResult SetTimeLeft(const CommandLine& line);
CommandResult SetOperatorTime(const CommandLine& line);
CommandResult SetSurplus(const CommandLine& line);
CommandResult SetTimebook(const CommandLine& line);
CommandResult SetUsage(const CommandLine& line);
CommandResult SetAdaptiveSizes(const CommandLine& line);
CommandResult TestTimeAllocation(const CommandLine& line);

// Whether ReportTimeControl adds the odd seconds to the minutes, which it does only without sudden
// death.
enum class Precision : bool { kMinutes, kSeconds };

void ReportTimeControl(Precision precision);

}  // namespace plovix
