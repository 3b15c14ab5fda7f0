// Between the engine and the EPD kit: records onto the board, searches into records, and the game
// as PGN.
#pragma once

#include <optional>
#include <string>

#include "epdkit/game.h"
#include "epdkit/record.h"

namespace plovix {

// Starts the game from the record's position. False, and nothing changes, if that is illegal.
bool EGPutHostPosition(const EpdRecord& record);

// Searches as for a move in the game, and returns the value. The variation is left in last_pv.
int EGIterate();

// Searches the record's position, which stays on the board, and adds the results to the record.
// False if a line of input has stopped the search.
bool EGAnalyze(EpdRecord& record);

// The moves played so far, as PGN under the tags of `heading`. Nothing for a game that PGN cannot
// tell, as when a side has passed.
std::optional<std::string> EGEncodeHostHistory(const EpdGame& heading);

}  // namespace plovix
