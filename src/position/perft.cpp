#include "position/perft.h"

#include <algorithm>

#include "position/make.h"
#include "position/movegen.h"

namespace plovix {
namespace {

template <Side side>
uint64_t CountLeaves(SearchTree& tree, int ply, int depth, MoveWord* list) {
  MoveWord* end = GenerateCaptures<side>(tree, ply, list);
  // A king that can be taken shows that the last move was illegal.
  if (std::any_of(list, end, [](MoveWord move) { return Captured(move) == kKing; })) return 0;
  end = GenerateNonCaptures<side>(tree, ply, end);

  uint64_t leaves = 0;
  for (const MoveWord* next = list; next != end; ++next) {
    const MoveWord move = *next;
    MakeMove<side>(tree, ply, move);
    leaves += depth > 1 ? CountLeaves<Enemy(side)>(tree, ply + 1, depth - 1, end)
                        : !InCheck(tree.pos, side);
    UnmakeMove(tree, ply, side);
  }
  return leaves;
}

}  // namespace

uint64_t OptionPerft(SearchTree& tree, int depth, Side side) {
  tree.ply_state[1] = tree.ply_state[0];
  MoveWord* const list = tree.move_list.data();
  return side == kWhite ? CountLeaves<kWhite>(tree, 1, depth, list)
                        : CountLeaves<kBlack>(tree, 1, depth, list);
}

}  // namespace plovix
