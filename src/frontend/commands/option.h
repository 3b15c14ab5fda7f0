// The command processor. Every line comes here first, wherever it is from.
#pragma once

#include <string_view>

#include "frontend/commands/command.h"

namespace plovix {

CommandResult Option(std::string_view text);

// A line that asks for nothing.
bool IsBlankOrComment(const CommandLine& line);

// The full keyword that a line selects; empty when it selects none.
std::string_view KeywordOf(std::string_view text);

// All of them, in the order in which they are tried.
Words Keywords();

}  // namespace plovix
