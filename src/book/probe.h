// Choosing a move from the book: the moves that the books hold for the root are screened, weighed
// and narrowed down, and then one is played at once, drawn by weight, or picked by a search.
#pragma once

#include <cstdint>

#include "plovix/search_tree.h"
#include "search/hooks.h"

namespace plovix {

inline int book_width = 5;     // how many of the best moves are considered
inline int book_random = 1;    // 0 lets a search choose among them
inline int book_trigger = 20;  // in a tournament, so does a move with fewer games than this
inline uint32_t book_accept_mask = ~uint32_t{3};
inline uint32_t book_reject_mask = 3;
inline float book_weight_freq = 1.0F;
inline float book_weight_learn = 1.0F;
inline float book_weight_eval = 0.1F;
inline bool show_book = false;

// The books stay open but give no move.
inline bool books_suspended = false;

// True when the move to play is in pv[1], there with the reply to ponder on if one is known.
bool Book(SearchTree& tree, Side side, RootList root_list);

}  // namespace plovix
