// Every so many nodes a thread looks up from its search: the main thread at the input and the
// clock, the others only to say how far they have come.
#pragma once

#include <cstdint>

#include "plovix/search_tree.h"
#include "plovix/shared_data.h"

namespace plovix {

inline constinit thread_local int nodes_until_check = 0;

inline void CountNode(SearchTree& tree) {
  ++tree.nodes_searched;
  --nodes_until_check;
}

// Restarts the countdown, and returns true when the time is up.
bool Poll(SearchTree& tree, int ply);

// The main thread's part of it.
bool PollInputAndClock(uint64_t nodes, int ply);

// Once this holds, the values that come back from below mean nothing.
inline bool Stopped(const SearchTree& tree) { return shared_data.abort_search || tree.stop; }

}  // namespace plovix
