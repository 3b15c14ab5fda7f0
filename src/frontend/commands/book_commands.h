// The commands that build the opening book, steer the choice of its moves, and control learning.
#pragma once

#include "frontend/commands/command.h"

namespace plovix {

CommandResult BookUp(const CommandLine& line);
CommandResult SetBookWeight(const CommandLine& line);
CommandResult SetLearning(const CommandLine& line);
CommandResult ShowBook(const CommandLine& line);

void ReportBookWeights();

}  // namespace plovix
