/*
 * Sets up positions, moves about in the game and writes the current position out, working on the
 * shared game state. Jumps within the game pass through ResetGame, which replays to a number of
 * plies and then recounts the moves to the time control. That order is needed because the count is
 * taken from the move number after the replay. New positions are placed on the board first, and a
 * game is then begun from that root.
 */
#include "frontend/commands/game_commands.h"

#include <algorithm>

#include "console/format.h"
#include "console/print.h"
#include "game/game.h"
#include "plovix/game_state.h"
#include "plovix/shared_data.h"
#include "position/setboard.h"

namespace plovix {
namespace {

using enum CommandResult;

CommandResult SetUp(const Words& fen) {
  SetBoard(fen);
  BeginGameFromRoot();
  return kDone;
}

// The line that sets the position up again.
std::string SetboardLine(const Setup& setup) {
  const std::string castling = FenCastling(setup.state);
  const std::string en_passant = FenEnPassant(setup.state);
  return Format("setboard %s %c %s%s%s\n", FenPlacement(setup.pos.board).c_str(),
                setup.to_move == kWhite ? 'w' : 'b', castling.empty() ? " -" : castling.c_str(),
                en_passant.empty() ? "" : " ", en_passant.c_str());
}

}  // namespace

void ResetGame(int plies) {
  last_mate_score = 0;
  ReplayGame(plies);
  RecountMovesToControl();
}

void RecountMovesToControl() {
  SharedData& s = shared_data;
  s.moves_out_of_book = 0;
  s.tc_moves_remaining = s.tc_moves - s.move_number + 1;
  // Past the first control, the count wraps into the secondary one. With tc_moves 40,
  // tc_secondary_moves 20 and move 45, the difference is -4, and 20 + (-4 % 20) gives 16: moves 45
  // to 60. At move 41 it is 0, which gives a full 20.
  if (s.tc_moves_remaining <= 0) {
    s.tc_moves_remaining = s.tc_secondary_moves + s.tc_moves_remaining % s.tc_secondary_moves;
  }
  Write("NOTICE: %d moves to next time control\n", s.tc_moves_remaining);
}

// A number below 1 names no move of the game. Taken as the number of the move on the board, as "mn"
// takes it, it would have the game file written again from its first slot.
CommandResult Reset(const CommandLine& line) {
  const int number = line.size() < 2 ? 0 : ToInt(line[1]);
  if (number < 1) return Usage("reset <movenumber>");
  // A move is two plies, so the same side is to move after the jump. From move 20, "reset 15" goes
  // back 10 plies.
  ResetGame(PliesPlayed() + 2 * (number - shared_data.move_number));
  return kDone;
}

template <int plies>
CommandResult TakeBack(const CommandLine& /*line*/) {
  // A step that would pass the first ply of the game is ignored without a message, and the game
  // stays as it is.
  if (PliesPlayed() - plies >= FirstPly()) ResetGame(PliesPlayed() - plies);
  return kDone;
}
// The template's body is in this source file, so the two forms used by the command table must be
// instantiated here for the linker to find them.
template CommandResult TakeBack<1>(const CommandLine&);
template CommandResult TakeBack<2>(const CommandLine&);

CommandResult RenumberMoves(const CommandLine& line) {
  if (line.size() < 2) return Usage("mn <number>");
  SetMoveNumber(ToInt(line[1]));
  Print(kGeneral, "move number set to %d\n", shared_data.move_number);
  return kDone;
}

CommandResult SetUpBoard(const CommandLine& line) { return SetUp(line.Whole().From(1)); }

CommandResult SetUpPositionLine(const CommandLine& line) { return SetUp(line.args()); }

CommandResult SavePosition(const CommandLine& line) {
  const std::string name = line.Whole()[1];
  if (name == "*") {
    // The table lets this command run during a search because writing the position is allowed
    // then. Beginning a new game from the root is not, so this form makes its own check. It keeps
    // the current move number.
    if (Searching()) return kRefused;
    BeginGameFromRoot(shared_data.move_number);
    return kDone;
  }
  // A saved file ends with "exit", so that reading it as a command file stops there. The line
  // shown on standard output goes without it.
  const std::string text = SetboardLine(GamePosition()) + (name.empty() ? "" : "exit\n");
  if (WriteOut(name, text)) Write("FEN save complete.\n");
  return kDone;
}

}  // namespace plovix
