/*
 * Counts legal sequences by recursion over both generators. Their moves may be illegal: before the
 * last ply that shows one ply deeper, where a king that can be taken makes the count zero, and on
 * the last ply InCheck decides.
 */
#include "position/perft.h"

#include <algorithm>
#include <span>

#include "position/checks.h"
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

  // Built before any move is made; on the last ply it spares InCheck for moves that cannot expose
  // the king.
  const CheckMap<side> checks(tree.pos, tree.ply_state[ply]);
  const bool in_check = InCheck(tree.pos, side);
  uint64_t leaves = 0;
  SavePosition(tree, ply);
  for (const MoveWord move : std::span(list, end)) {
    MakeMove<side>(tree, ply, move);
    if (depth > 1) {
      // The child writes from `end` on, so this ply's moves survive in the shared list.
      leaves += CountLeaves<Enemy(side)>(tree, ply + 1, depth - 1, end);
    } else if ((!in_check && !checks.MayExposeKing(move)) || !InCheck(tree.pos, side)) {
      ++leaves;
    }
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
