/*
 * Keeps the board in root_tree, the side to move, the move number and the history in step as a
 * game starts, goes on or is rebuilt. StartRecord reads root_tree and wtm, so a position has to be
 * in place before it is called. Plies that are played go through RecordPly, which writes the slot
 * that plies_played names before NextTurn moves on. Going back means replaying: ReplayGame returns
 * to the first position and reads the stored texts again.
 */
#include "game/game.h"

#include <algorithm>

#include "console/format.h"
#include "console/print.h"
#include "game/history.h"
#include "plovix/game_state.h"
#include "plovix/shared_data.h"
#include "position/make.h"
#include "position/move_text.h"
#include "position/setboard.h"

namespace plovix {
namespace {

// Far beyond any game, and small enough for a history file.
constexpr int kMaxMoveNumber = 99999;

int plies_played = 0;
int first_ply = 0;

// A set-up may come with a fifty-move count, which its FEN would lose.
uint8_t first_fifty_move_count = 0;

bool set_up_by_tag = false;

void NextTurn() {
  ++plies_played;
  wtm = Enemy(wtm);
  if (wtm == kWhite) ++shared_data.move_number;
}

void StartRecord(int move_number) {
  ClearHistory();
  ForgetExpectedLine();
  game_over = set_up_by_tag = false;
  SetMoveNumber(move_number);
  first_fifty_move_count = root_tree.ply_state[0].fifty_move_count;
  plies_played = first_ply = wtm == kBlack ? 1 : 0;
  if (wtm == kBlack) WriteHistory(0, shared_data.move_number, kPassText);
}

}  // namespace

int PliesPlayed() { return plies_played; }

int FirstPly() { return first_ply; }

// With 5 plies played at move 12, ply 4 is in move 12 - 2 + 2 = 12 and ply 0 in move 10.
int MoveNumberOfPly(int ply) { return shared_data.move_number - plies_played / 2 + ply / 2; }

int ListedMoveNumber(int ply) { return std::max(MoveNumberOfPly(0), 1) + ply / 2; }

void SetMoveNumber(int number) { shared_data.move_number = std::clamp(number, 1, kMaxMoveNumber); }

std::string TurnLabel() { return Format("%s(%d): ", SideName(wtm), shared_data.move_number); }

Setup GamePosition() {
  return {Searching() ? root_position_copy : root_tree.pos, root_tree.ply_state[0], wtm};
}

Setup FirstPosition() {
  Setup setup = ParseFen(ReadParse(initial_fen), Report::kSilent).value_or(StartPosition());
  setup.state.fifty_move_count = first_fifty_move_count;
  return setup;
}

void BeginGame() {
  initial_fen.clear();
  InitializeChessBoard();
  StartRecord(1);
}

void BeginGameFromRoot(int move_number) {
  StartRecord(move_number);
  initial_fen = FenText(RootSetup(), shared_data.move_number);
}

void BeginGameFromTag(const Setup& setup) {
  SetBoard(setup);
  BeginGameFromRoot();
  // Has to come last, as StartRecord clears the flag.
  set_up_by_tag = true;
}

void BeginGameAgain() {
  if (set_up_by_tag) initial_fen.clear();
  InitializeChessBoard();
  StartRecord(1);
}

void PlayMove(MoveWord move) {
  // The text is made before the move, from the board on which the move is legal.
  const std::string text = OutputMove(root_tree, move, 0, wtm);
  MakeMoveRoot(root_tree, move, wtm);
  RecordPly(text);
}

void RecordPly(std::string_view text) {
  WriteHistory(plies_played, shared_data.move_number, text);
  NextTurn();
}

void PlayPass() {
  MakePassRoot(root_tree);
  RecordPly(kPassText);
}

bool Pass() {
  if (InCheck(root_tree.pos, wtm)) {
    Print(kAlways, "ERROR.  %s is in check and cannot pass\n", SideName(wtm));
    return false;
  }
  // With no ply played this asks for ply -1, which reads as empty and so not as a pass.
  if (ReadHistory(plies_played - 1) != kPassText) {
    PlayPass();
  } else if (plies_played > first_ply) {
    ReplayGame(plies_played - 1);
  } else {
    // The pass that a set-up began with: the same set-up, with White to move.
    MakePassRoot(root_tree);
    wtm = kWhite;
    BeginGameFromRoot(shared_data.move_number);
  }
  return true;
}

void ReplayGame(int plies) {
  // Worked out before plies_played is reset, since MoveNumberOfPly counts back from it.
  shared_data.move_number = MoveNumberOfPly(first_ply);
  plies_played = first_ply;
  InitializeChessBoard();
  root_tree.ply_state[0].fifty_move_count = first_fifty_move_count;
  // A break skips NextTurn, so count and side stay at the ply that failed.
  for (; plies_played < plies; NextTurn()) {
    const std::string text = ReadHistory(plies_played);
    if (text == kPassText && !InCheck(root_tree.pos, wtm)) {
      MakePassRoot(root_tree);
    } else if (const MoveWord move = InputMove(root_tree, text, 0, wtm, Report::kErrors)) {
      MakeMoveRoot(root_tree, move, wtm);
    } else {
      Write("ERROR!  move %s is illegal\n", text.c_str());
      break;
    }
  }
  // Clamped after the loop: a game renumbered to 1 at ply 6 starts at 1 - 3 = -2, and a replay of
  // 4 plies ends at 0, which becomes 1.
  SetMoveNumber(shared_data.move_number);
  ForgetExpectedLine();
  game_over = false;
}

}  // namespace plovix
