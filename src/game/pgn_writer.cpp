/*
 * Builds PGN text from the tag variables, the first position and the move history. PgnOfGame
 * settles which side starts, writes the tags, then replays the moves on a SearchTree of its own,
 * since the SAN of a move depends on the position before it. The Result tag and the end of the
 * movetext take their value from one check, so they agree.
 */
#include "game/pgn_writer.h"

#include <memory>

#include "console/format.h"
#include "game/game.h"
#include "game/history.h"
#include "game/pgn_tags.h"
#include "platform/clock.h"
#include "position/make.h"
#include "position/move_text.h"
#include "position/setboard.h"

namespace plovix {
namespace {

// PGN escapes these two characters of a value.
bool NeedsEscape(std::string_view value, size_t at) {
  return at < value.size() && (value[at] == '"' || value[at] == '\\');
}

std::string TagLine(const char* name, std::string_view value) {
  return Format("[%s \"%s\"]\n", name, EscapedTagValue(value).c_str());
}

// A file may have brought any text as its result.
std::string Result() { return IsPgnResult(pgn_result) ? pgn_result : "*"; }

// The history holds the moves as they were shown, which may be in the long form.
std::string ReplayAsSan(SearchTree& tree, int ply) {
  // Each call moves the tree on by one ply, so the plies must come in order, from the one the tree
  // was set up for. A history text that gives no move is played as a pass, which keeps the sides
  // in step.
  const Side side = SideOfPly(ply);
  const MoveWord move = InputMove(tree, ReadHistory(ply), 0, side, Report::kSilent);
  if (move == kNoMove) {
    MakePassRoot(tree);
    return std::string(kNullMoveText);
  }
  std::string text = OutputSan(tree, move, 0, side);
  MakeMoveRoot(tree, move, side);
  return text;
}

std::string Movetext(const Setup& start, int first_ply) {
  constexpr size_t kFullLine = 60;
  const auto tree = std::make_unique<SearchTree>();
  LoadSetup(*tree, start);
  std::string text;
  std::string line = start.to_move == kBlack ? Format("%d... ", ListedMoveNumber(first_ply)) : "";
  for (int ply = first_ply; ply < PliesPlayed(); ++ply) {
    if (SideOfPly(ply) == kWhite) line += Format("%d. ", ListedMoveNumber(ply));
    line += ReplayAsSan(*tree, ply) + " ";
    // A line breaks only after a whole move, once it has 60 characters, so it may run a little
    // over.
    if (line.size() < kFullLine) continue;
    text += line + "\n";
    line.clear();
  }
  return text + line + Result() + "\n";
}

}  // namespace

std::string EscapedTagValue(std::string_view value) {
  std::string text;
  for (size_t at = 0; at < value.size(); ++at) {
    if (NeedsEscape(value, at)) text += '\\';
    // A pair that is already escaped is copied whole: \" stays \", while a bare quote becomes \"
    // and the lone backslash of a\b is doubled.
    if (value[at] == '\\' && NeedsEscape(value, at + 1)) ++at;
    text += value[at];
  }
  return text;
}

std::string TagValueText(std::string_view value) {
  std::string text;
  for (size_t at = 0; at < value.size(); ++at) {
    if (value[at] == '\\' && NeedsEscape(value, at + 1)) ++at;
    text += value[at];
  }
  return text;
}

std::string PgnTagLines() {
  const DateTime now = LocalDateTime();
  return TagLine("Event", pgn_event) + TagLine("Site", pgn_site) +
         TagLine("Date", Format("%4d.%02d.%02d", now.year, now.month, now.day)) +
         TagLine("Round", pgn_round) + TagLine("White", pgn_white) +
         TagLine("WhiteElo", pgn_white_elo) + TagLine("Black", pgn_black) +
         TagLine("BlackElo", pgn_black_elo) + TagLine("Result", Result());
}

std::string PgnOfGame() {
  Setup start = FirstPosition();
  // A pass that opens the game is left to the FEN tag to tell.
  const int first_ply = PliesPlayed() > 0 && ReadHistory(0) == kPassText ? 1 : 0;
  // An en passant capture was open only to the side that passed.
  if (start.to_move != SideOfPly(first_ply)) start.state.enpassant = 0;
  start.to_move = SideOfPly(first_ply);

  std::string text = PgnTagLines();
  const std::string fen = FenText(start, ListedMoveNumber(first_ply));
  if (!initial_fen.empty() || fen != kStartFen) text += TagLine("FEN", fen) + TagLine("SetUp", "1");
  return text + "\n" + Movetext(start, first_ply);
}

}  // namespace plovix
