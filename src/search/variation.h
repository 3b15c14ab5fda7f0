// Building variations from the leaves up. A node at ply p leaves its line in pv[p - 1], beginning
// with the move that led to it.
#pragma once

#include "plovix/search_tree.h"
#include "plovix/shared_data.h"

namespace plovix {

inline void EndPath(PathRecord& line, int last_ply, PathSource source) {
  line.path_source = source;
  line.pathl = static_cast<uint8_t>(last_ply);
  line.path_depth = static_cast<uint8_t>(shared_data.iteration_depth);
}

// The line ends at this node.
inline void EndLine(SearchTree& tree, int ply, PathSource source) {
  tree.pv[ply - 1].path[ply - 1] = tree.current_move[ply - 1];
  EndPath(tree.pv[ply - 1], ply - 1, source);
}

// The line goes on with that of the node's best move.
inline void BackUpLine(SearchTree& tree, int ply) {
  const PathRecord& best = tree.pv[ply];
  PathRecord& line = tree.pv[ply - 1];
  line.path[ply - 1] = tree.current_move[ply - 1];
  for (int p = ply; p <= best.pathl; ++p) line.path[p] = best.path[p];
  line.path_source = best.path_source;
  line.pathl = best.pathl;
  line.path_depth = best.path_depth;
}

}  // namespace plovix
