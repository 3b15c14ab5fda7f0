// Starting a new game.
#pragma once

namespace plovix {

// A move has been played since the game's files were opened, so the next game gets new ones.
inline bool moves_made = false;

// Some settings are changed for one opponent. Those in force now are put back for every new game.
void SaveGameDefaults();

void NewGame();

}  // namespace plovix
