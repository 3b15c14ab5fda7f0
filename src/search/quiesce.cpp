#include "search/quiesce.h"

#include "position/make.h"
#include "search/move_picker.h"
#include "search/variation.h"

namespace plovix {
namespace {

// Leaves the captures worth trying at `list`, the best first, and returns their end. Returns null
// if the enemy king can be taken.
template <Side side>
MoveWord* SelectCaptures(SearchTree& tree, int ply, MoveWord* list) {
  const MoveWord* const end = GenerateCaptures<side>(tree, ply, list);
  MoveSorter sorter(tree, list);
  for (const MoveWord* next = list; next != end; ++next) {
    const MoveWord move = *next;
    const Piece victim = Captured(move);
    if (victim == kKing) return nullptr;
    // The last piece is worth taking at a loss, since a pawn ending may be won.
    const bool last_piece = PieceUnits(tree.pos, Enemy(side)) == piece_material_units[victim];
    if (move_order_values[victim] > move_order_values[Mover(move)] || last_piece) {
      sorter.Add(move, move_order_values[victim]);
    } else if (const int gain = Swap<side>(tree.pos, move, -1); gain >= 0) {
      sorter.Add(move, gain);
    }
  }
  return sorter.end();
}

}  // namespace

template <Side side>
[[gnu::noinline]] int SearchCaptures(SearchTree& tree, int alpha, int beta, int ply,
                                     int stand_pat) {
  const int alpha_on_entry = alpha;
  if (stand_pat > alpha) {
    alpha = stand_pat;
    EndPath(tree.pv[ply], ply - 1, PathSource::kSearch);
  }

  MoveWord* const list = tree.move_list_start[ply];
  MoveWord* const end = SelectCaptures<side>(tree, ply, list);
  if (end == nullptr) return beta;  // the move that led here was illegal
  tree.move_list_start[ply + 1] = end;

  if (end != list) SavePosition(tree, ply);
  for (const MoveWord* next = list; next != end; ++next) {
    MakeMove<side>(tree, ply, tree.current_move[ply] = *next);
    const int value = -Quiesce<Enemy(side)>(tree, -beta, -alpha, ply + 1);
    UnmakeMove(tree, ply, side);
    if (value >= beta) return value;
    alpha = std::max(alpha, value);
    if (tree.stop) return 0;
  }
  if (alpha != alpha_on_entry) BackUpLine(tree, ply);
  return end == list ? stand_pat : alpha;
}

template int SearchCaptures<kWhite>(SearchTree&, int, int, int, int);
template int SearchCaptures<kBlack>(SearchTree&, int, int, int, int);

}  // namespace plovix
