// Giving up, and offering and accepting draws.
#pragma once

namespace plovix {

inline int resign_threshold = 9;  // pawns behind; 0 never to resign
inline int resign_count = 5;      // moves in a row that must be so bad
inline int draw_count = 5;        // drawish moves in a row before an offer
inline bool offer_draws = true;
inline bool accept_draws = true;

inline int resign_counter = 0;
inline int draw_counter = 0;
inline bool draw_offer_pending = false;  // the opponent's, answered after the next search
inline bool engine_offered_draw = false;

// Both are for the moment before the engine's move, whose value they are given. The move is played
// whatever they decide: it is for the interface or the opponent to end the game.
void AnswerDrawOffer(int value);
void ResignOrDraw(int value);

}  // namespace plovix
