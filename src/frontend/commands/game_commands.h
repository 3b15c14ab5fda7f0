// The commands that set up the position and move about in the game.
#pragma once

#include "frontend/commands/command.h"

namespace plovix {

CommandResult Reset(const CommandLine& line);
template <int plies>
CommandResult TakeBack(const CommandLine& line);
CommandResult RenumberMoves(const CommandLine& line);
CommandResult SetUpBoard(const CommandLine& line);
CommandResult SetUpPositionLine(const CommandLine& line);
CommandResult SavePosition(const CommandLine& line);

// Goes back, or forward again, to the position after that many plies.
void ResetGame(int plies);

// After a jump in the game: counts the moves to the time control afresh, and says how many.
void RecountMovesToControl();

}  // namespace plovix
