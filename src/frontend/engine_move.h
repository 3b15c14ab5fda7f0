// The engine's turn, once its search has ended: what it says, the move, and the bookkeeping.
#pragma once

#include <string>

namespace plovix {

// The reply that the book expects after the engine's last book move.
inline std::string book_hint_text;

// Plays the first move of the root record's variation, whose value that is; or ends the game if
// there is none.
void PlayEngineMove(int value);

}  // namespace plovix
