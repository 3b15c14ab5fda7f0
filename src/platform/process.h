// This process, its signals, and the other programs that it runs.
#pragma once

#include <string>

namespace plovix {

int ProcessId();

void IgnoreInterruptSignal();

// Makes a write to a closed pipe, or beyond the file size limit, fail instead of killing us.
void SurviveFailedWrites();

// Both wait for what they started to end.
void RunShellCommand(const std::string& command);
void RunProgram(const std::string& path, const std::string& argument);

}  // namespace plovix
