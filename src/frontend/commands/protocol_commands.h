// The commands of the xboard/winboard protocol and of a chess server. They work at the console too.
#pragma once

#include "console/input.h"
#include "frontend/commands/command.h"
#include "plovix/chess.h"

namespace plovix {

CommandResult Ignore(const CommandLine& line);
CommandResult IgnoreUnderXboard(const CommandLine& line);
CommandResult ShowIdleStatus(const CommandLine& line);
CommandResult StartXboard(const CommandLine& line);
CommandResult SendFeatures(const CommandLine& line);
CommandResult ReportRejection(const CommandLine& line);
CommandResult StartIcs(const CommandLine& line);
CommandResult StartNewGame(const CommandLine& line);
CommandResult Variant(const CommandLine& line);
CommandResult Force(const CommandLine& line);
CommandResult Go(const CommandLine& line);
CommandResult PlayOther(const CommandLine& line);
template <Side side>
CommandResult GiveMoveTo(const CommandLine& line);
CommandResult Ping(const CommandLine& line);
CommandResult HandleDraw(const CommandLine& line);
CommandResult HandleResign(const CommandLine& line);
CommandResult HandleResult(const CommandLine& line);
CommandResult ShowHint(const CommandLine& line);
CommandResult ShowBookHint(const CommandLine& line);
template <bool on>
CommandResult SetPosting(const CommandLine& line);
CommandResult PlayComputer(const CommandLine& line);
CommandResult SetRatings(const CommandLine& line);
CommandResult StartAnalysis(const CommandLine& line);

// The opponent is a program: no hurry on the clock, and only the best book move.
void AdaptToComputer();

// The greeting that an interface passes on to a chess server.
void KibitzGreeting();

// Prints "feature done=0": the interface then waits for all of the features.
void HoldFeatures();

// Whether an interface or a server speaks to us, or has been told to wait for us: before its first
// line, too, under PLOVIX_XBOARD.
bool UnderAnInterface();

// Sends the "feature done=1" that is owed, unless the line may still be followed by the interface's
// request for the features, whose reply carries it: as may any line of a command file.
void SettleFeaturesBefore(const InputLine& line);

}  // namespace plovix
