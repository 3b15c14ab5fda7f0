#include "frontend/tools/edit.h"

#include <algorithm>
#include <optional>

#include "console/diagram.h"
#include "console/input.h"
#include "console/print.h"
#include "game/game.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "position/castling.h"
#include "position/setboard.h"

namespace plovix {
namespace {

// Two for each piece; an x empties the square.
constexpr std::string_view kPieceLetters = "xXPpNnBbRrQqKk";

// "Ke1", "xe1", or "e4" for a pawn.
void Place(Board& board, Side colour, const std::string& word) {
  const size_t letter = kPieceLetters.find(word.size() == 2 ? 'P' : word[0]);
  if (letter == std::string_view::npos) return;
  const int file = word[word.size() - 2] - 'a';
  const int rank = word.back() - '1';
  if (file < kFileA || file > kFileH || rank < kRank1 || rank > kRank8) {
    Write("unrecognized square %s\n", word.c_str());
    return;
  }
  board[SquareAt(file, rank)] = PieceCode(colour, static_cast<Piece>(letter / 2));
}

// Nothing at the end of the input.
std::optional<std::string> NextWord(Side colour) {
  if (ReadingStandardInput() && !xboard_mode) {
    Write("edit(%s): ", colour == kWhite ? "white" : "black");
  }
  std::string line;
  if (Read(Wait::kYes, line) != InputStatus::kLine) return std::nullopt;
  std::string word = ReadParse(line)[0];
  if (xboard_mode) Print(kGeneral, "edit.command:%s\n", word.c_str());
  return word;
}

// Changes only the board of the position. False if the input ends before the user does.
bool Edit(Position& pos) {
  Side colour = kWhite;
  while (const std::optional<std::string> word = NextWord(colour)) {
    if (word == "end" || word == ".") return true;
    if (word == "white" || word == "black") {
      colour = word == "white" ? kWhite : kBlack;
    } else if (word == "c") {
      colour = Enemy(colour);
    } else if (word == "#") {
      pos.board = {};
    } else if (word == "d") {
      DisplayChessBoard(pos);
    } else if (word->size() == 2 || word->size() == 3) {
      Place(pos.board, colour, *word);
    } else {
      Write("unrecognized piece %s\n", word->c_str());
    }
  }
  return false;
}

// Every home square is taken, but the back ranks are not the normal ones: a game without castling.
bool IsShuffledStart(const Board& board) {
  const Board& normal = StartPosition().pos.board;
  bool shuffled = false;
  for (Square square = A1; square <= H8; ++square) {
    if (normal[square] != 0 && board[square] == 0) return false;
    if (PieceOfCode(normal[square]) > kPawn && board[square] != normal[square]) shuffled = true;
  }
  return shuffled;
}

// A king and a rook at home are taken not to have moved.
PlyState StateOf(const Board& board) {
  PlyState state{};
  if (IsShuffledStart(board)) return state;
  for (const Side side : kSides) {
    for (const Wing wing : kWings) {
      if (AtCastlingHomes(board, side, wing)) state.castle[side] |= CastlingRight(wing);
    }
  }
  return state;
}

}  // namespace

CommandResult EditBoard(const CommandLine& /*line*/) {
  Setup setup = RootSetup();
  if (!Edit(setup.pos)) return CommandResult::kDone;
  setup.state = StateOf(setup.pos.board);
  SetChessBitBoards(setup.pos, setup.state);
  if (InvalidPosition(setup.pos, setup.to_move, Report::kErrors)) {
    RefuseSetUp();
  } else {
    SetBoard(setup);
  }
  BeginGameFromRoot();
  return CommandResult::kDone;
}

}  // namespace plovix
