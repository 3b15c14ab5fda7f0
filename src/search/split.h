// Split points. Once the first move of a node has been searched, its owner and some idle threads
// each take a copy of the search state (a split block) and share out the remaining moves. A cut-off
// by one stops the others. Helpers may split again, so split points nest.
#pragma once

#include <cstdint>
#include <string>

#include "plovix/search_tree.h"
#include "plovix/shared_data.h"

namespace plovix {

// A small subtree is searched sooner than it is shared.
inline bool WorthSplitting(const Node& node) {
  return shared_data.smp_idle_threads != 0 &&
         node.depth >= int64_t{node.depth + kPly * node.ply} * shared_data.smp_min_percent / 100;
}

// Splits the node and returns true when all its moves are done: split_best_value is then its value
// (alpha if no move beat that), and current_move and pv at its ply are those of the best move.
// False when no thread or block was free, and the caller goes on alone.
bool Thread(SearchTree& tree, Side side, Node node);

// Searches moves in a block that Thread handed out, merges the result and leaves the thread idle.
void HelpAtSplitPoint(SearchTree& block);

// Lets the status display know how far a block has come; its thread stands at `ply`.
void ReportProgress(SearchTree& block, int ply);

// For the main thread, standing at `ply` and holding no lock.
uint64_t RootNodeCount();
std::string DisplayTreeState(int ply);

}  // namespace plovix
