// Choosing a move from the book.
#pragma once

#include "search/hooks.h"

namespace plovix {

inline int book_width = 5;
inline float book_weight_freq = 1.0F;
inline float book_weight_learn = 1.0F;
inline float book_weight_eval = 0.1F;

bool Book(SearchTree& tree, Side side, RootList root_list);

}  // namespace plovix
