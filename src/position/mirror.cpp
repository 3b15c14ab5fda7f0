/*
 * Turns the root position upside down with colours swapped, or left to right. The men are moved on
 * a copy, from which all derived fields and keys are built anew.
 */
#include "position/mirror.h"

#include <utility>

#include "plovix/game_state.h"
#include "position/setboard.h"

namespace plovix {
namespace {

void LoadMirrored(Setup setup, Square (*mirror)(Square)) {
  const Board board = setup.pos.board;
  for (Square square = A1; square <= H8; ++square) setup.pos.board[mirror(square)] = board[square];
  // 0 means no square and must not be mirrored into a real one.
  if (setup.state.enpassant != 0) {
    setup.state.enpassant = static_cast<uint8_t>(mirror(setup.state.enpassant));
  }
  SetChessBitBoards(setup.pos, setup.state);
  LoadSetup(root_tree, setup);
  wtm = setup.to_move;
}

}  // namespace

void FlipRoot() {
  Setup setup = RootSetup();
  for (int8_t& code : setup.pos.board) code = static_cast<int8_t>(-code);
  std::swap(setup.state.castle[kWhite], setup.state.castle[kBlack]);
  setup.to_move = Enemy(setup.to_move);
  LoadMirrored(setup, MirrorRank);
}

void FlopRoot() {
  Setup setup = RootSetup();
  // Mirrored by file, a king from e1 stands on d1, where no right can hold.
  setup.state.castle = {0, 0};
  LoadMirrored(setup, MirrorFile);
}

}  // namespace plovix
