// Setting up the game's position, in the root record.
#pragma once

#include <string>

#include "console/words.h"
#include "position/fen.h"

namespace plovix {

// The position that the game began from; empty for the normal one.
inline std::string initial_fen;

// Sets up the position that the game began from.
void InitializeChessBoard();

// The same in place of an illegal position, and says so.
void RefuseSetUp();

// Sets up a position from FEN words and forgets what was known of the one before. Bad words are
// reported and give the position that the game began from, and false.
bool SetBoard(const Words& words);

// The same for a position already checked.
void SetBoard(const Setup& setup);

// The position in the root record, which is the game's unless a search is running.
Setup RootSetup();

}  // namespace plovix
