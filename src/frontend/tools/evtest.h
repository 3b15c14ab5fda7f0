// The symmetry test: a position and its mirror images must all get the same score.
#pragma once

#include "frontend/commands/command.h"

namespace plovix {

CommandResult RunEvaluationTest(const CommandLine& line);

}  // namespace plovix
