/*
 * Loads a position into root_tree and wtm, with LoadRoot as the common way in. Text is parsed
 * before anything is loaded, and words that fail to parse give way to the position that the game
 * began from, or else to StartPosition.
 */
#include "position/setboard.h"

#include "console/diagram.h"
#include "console/print.h"
#include "plovix/game_state.h"
#include "plovix/shared_data.h"

namespace plovix {
namespace {

void LoadRoot(const Setup& setup) {
  LoadSetup(root_tree, setup);
  wtm = setup.to_move;
}

}  // namespace

void InitializeChessBoard() {
  const std::optional<Setup> stored = ParseFen(ReadParse(initial_fen), Report::kSilent);
  LoadRoot(stored.value_or(StartPosition()));
  // The diagram is logged only for a stored position that parsed.
  if (stored) LogChessBoard(root_tree.pos);
}

void RefuseSetUp() {
  InitializeChessBoard();
  Print(kAlways, "Illegal position, using normal initial chess position\n");
}

bool SetBoard(const Words& words) {
  const std::optional<Setup> setup = ParseFen(words, Report::kErrors);
  if (!setup) {
    Print(kAlways, "bad string = \"%s\"\n", words[0].c_str());
    RefuseSetUp();
    return false;
  }
  // This is the overload for a Setup, not a recursion.
  SetBoard(*setup);
  return true;
}

void SetBoard(const Setup& setup) {
  LoadRoot(setup);
  LogChessBoard(root_tree.pos);
  InitializeKillers();
  last_mate_score = 0;
  last_pv.Clear();
  root_tree.pv[0].Clear();
  shared_data.moves_out_of_book = 0;
}

Setup RootSetup() { return {root_tree.pos, root_tree.ply_state[0], wtm}; }

}  // namespace plovix
