// The two calls that go up from the search. Start-up fills them in.
#pragma once

#include "plovix/search_tree.h"

namespace plovix {

// Whether the caller has already put the moves to choose from into root_moves.
enum class RootList : bool { kToBuild, kReady };

struct SearchHooks {
  // True when the book has put the move to play into pv[1].
  bool (*book)(SearchTree& tree, Side side, RootList root_list) = nullptr;
  // Deals with any input that waits. Called by the main thread, from a node at that ply.
  void (*interrupt)(int ply) = nullptr;
};

inline SearchHooks search_hooks;

}  // namespace plovix
