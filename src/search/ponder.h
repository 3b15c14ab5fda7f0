// Pondering: while the opponent thinks, the engine searches its reply to the move it expects.
#pragma once

#include <string>
#include <string_view>

#include "plovix/move.h"

namespace plovix {

// The move being pondered on.
inline std::string hint_text;

// Of the last ponder search, which leaves its variation in pv[0] like any other.
inline int ponder_value = 0;

enum class PonderResult {
  kNotPondered,
  kPredicted,  // the move came and is made; the search went on as the engine's own, to its end
  kEnded,      // the search ended, or was stopped, before any move came
};

// Ponders on the move of the side to move in the game.
PonderResult Ponder();

// During the ponder search: the opponent's legal move that the text names, or kNoMove.
MoveWord InputOpponentMove(std::string_view text);

// During the ponder search: enters ponder_move in the game, and turns the search into the engine's.
void AcceptPredictedMove();

}  // namespace plovix
