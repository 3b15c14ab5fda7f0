// What several floors need to know about the game in progress. The main thread owns all of it.
#pragma once

#include "plovix/chess.h"
#include "plovix/move.h"
#include "plovix/search_tree.h"

namespace plovix {

// The side to move in the game.
inline Side wtm = kWhite;

// The game's position while a search works on the root record.
inline Position root_position_copy{};

// The reply that the engine expects, and the line that it expects to follow.
inline MoveWord ponder_move = kNoMove;
inline PathRecord last_pv{};

inline MoveWord last_opponent_move = kNoMove;
inline int last_search_value = 0;
inline int last_move_value = 0;  // as last_search_value, but the draw score after a claim
inline int last_mate_score = 0;

inline bool game_over = false;         // the engine found itself without a move
inline bool book_move_played = false;  // by the last search
inline int predicted_count = 0;        // opponent's moves that the engine foresaw

// For whatever changes the position other than by the expected move.
inline void ForgetExpectedLine() {
  ponder_move = kNoMove;
  last_pv.Clear();
}

}  // namespace plovix
