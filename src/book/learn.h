// Book learning: how a game went, by the first searches out of book and by its result, is written
// into the main book for the book moves that the engine played.
#pragma once

#include <cstdint>

namespace plovix {

// Bits of `learning`. A pass clears its own, so it runs once in a game.
inline constexpr int kBookLearning = 1;
inline constexpr int kResultLearning = 2;

inline int learning = 7;

inline int own_rating = 2500;
inline int opponent_rating = 2500;

// What a won game teaches, in centipawns.
inline constexpr int kWonGame = 300;

// About the move that the probe gave last.
inline int32_t book_cluster_offset = 0;  // of the last cluster read from the main book
inline uint64_t book_move_key = 0;
inline int book_move_count = 0;  // the book moves that it was chosen from

// The book learn list: adds that move once it has been played; forgets the game's moves.
void RememberBookMove();
void ClearBookLearnList();

// After every move out of book. The eleventh ends the sampling, and the book learns.
void LearnFromSearch(int value, int depth);

// Learns from the searches so far, if the game ends before that.
void LearnFromLeftGame();

// `result` is seen from White's side.
void LearnFromResult(int result);

// What a score is worth as a lesson: more when deep, and when the ratings made it unlikely.
int LearnFunction(int score, int depth, int rating_difference);

// Sets every learn value of the main book to 0.
void ClearLearning();

}  // namespace plovix
