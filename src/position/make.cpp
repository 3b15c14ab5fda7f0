/*
 * Makes moves outside the inlined path: at any ply, for good at the root, or on trial. The root
 * functions fold their result back into ply 0, from which the next move starts.
 */
#include "position/make.h"

#include <algorithm>

namespace plovix {

void MakeMove(SearchTree& tree, int ply, MoveWord move, Side side) {
  SavePosition(tree, ply);
  side == kWhite ? MakeMove<kWhite>(tree, ply, move) : MakeMove<kBlack>(tree, ply, move);
}

void MakeMoveRoot(SearchTree& tree, MoveWord move, Side side) {
  MakeMove(tree, 0, move, side);
  PlyState& state = tree.ply_state[1];
  // After a capture or a pawn move no earlier position can come back, so the old keys are dropped.
  if (state.fifty_move_count == 0) tree.repetition_index = {0, 0};

  // A game may go on past every draw claim, so both records of it are kept within bounds.
  state.fifty_move_count = std::min<uint8_t>(state.fifty_move_count, kMaxFiftyMoveCount);
  if (tree.repetition_index[side] > kMaxGameKeys) {
    const auto keys = tree.repetition_list[side].begin();
    std::copy(keys + 1, keys + tree.repetition_index[side]--, keys);
  }
  tree.ply_state[0] = state;
}

void MakePassRoot(SearchTree& tree) {
  // Without an en passant square this xors entry 0, which is 0.
  tree.pos.hash_key ^= zobrist_ep[tree.ply_state[0].enpassant];
  tree.ply_state[0].enpassant = 0;
}

TrialMove::TrialMove(SearchTree& tree, int ply, MoveWord move, Side side)
    : tree_(tree), side_(side) {
  // MakeMove reads the state at the ply it is given, so the state has to be copied there first.
  tree.ply_state[kTrialPly] = tree.ply_state[ply];
  MakeMove(tree, kTrialPly, move, side);
}

}  // namespace plovix
