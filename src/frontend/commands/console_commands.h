// The commands that choose what is shown, and how.
#pragma once

#include "frontend/commands/command.h"

namespace plovix {

CommandResult Display(const CommandLine& line);
CommandResult SetAnsi(const CommandLine& line);
CommandResult SetAlarm(const CommandLine& line);
CommandResult SetSpeech(const CommandLine& line);
CommandResult SetBatch(const CommandLine& line);
CommandResult SetOutputForm(const CommandLine& line);
CommandResult SetChannel(const CommandLine& line);
CommandResult SetKibitz(const CommandLine& line);
CommandResult SetWhisper(const CommandLine& line);
CommandResult SetFlag(const CommandLine& line);
CommandResult SetTrace(const CommandLine& line);
CommandResult ShowInfo(const CommandLine& line);

// The engine claims the game when the opponent's flag falls.
inline bool time_forfeit_mode = false;

}  // namespace plovix
