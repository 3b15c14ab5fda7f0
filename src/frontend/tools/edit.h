// Edit mode: the board changed square by square, by a person or by an interface.
#pragma once

#include "frontend/commands/command.h"

namespace plovix {

CommandResult EditBoard(const CommandLine& line);

}  // namespace plovix
