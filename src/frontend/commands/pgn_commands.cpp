#include "frontend/commands/pgn_commands.h"

#include <algorithm>

#include "console/input.h"
#include "console/print.h"
#include "console/traded_work.h"
#include "frontend/commands/game_commands.h"
#include "game/game.h"
#include "game/history.h"
#include "game/pgn_reader.h"
#include "game/pgn_tags.h"
#include "game/pgn_writer.h"
#include "plovix/game_state.h"
#include "plovix/shared_data.h"
#include "position/attacks.h"

namespace plovix {
namespace {

using enum CommandResult;

// "reada" adds to the game in progress; "read" begins it again.
void BeginReading(bool appends) {
  if (!appends) BeginGameAgain();
  ForgetExpectedLine();
}

void SetUpGame(const PgnReader& reader) {
  if (reader.Tag("FEN")) BeginGameFromTag(*reader.start());
}

// Passes over the games whose set-up is refused.
bool NextGame(PgnReader& reader) {
  while (reader.NextGame()) {
    if (SkipsGameForItsStart(reader)) continue;
    SetUpGame(reader);
    return true;
  }
  return false;
}

// Plays the move that the word names and returns it as it is shown; empty if the word names none.
std::string PlayWord(const std::string& word) {
  if (word == kNullMoveText) return Pass() ? word : "";
  const MoveWord move = ReadNextMove(root_tree, word, 0, wtm);
  if (move == kNoMove) return "";
  PlayMove(move);
  return ReadHistory(PliesPlayed() - 1);
}

// Plays the moves up to the game's end, or up to the first that is not legal: whatever follows a
// wrong move is played from a position that the game never reached. From a file from outside, no
// more of them than what such files start may print and add to the game file; the bound is looked
// at where a line of them begins, so that its message stands on a line of its own.
void PlayGame(PgnReader& reader) {
  constexpr int kMovesPerLine = 8;
  bool line_open = false;
  while (reader.text() != "exit" && (line_open || !TradedWorkIsOver())) {
    const bool ends_line = wtm == kBlack && shared_data.move_number % kMovesPerLine == 0;
    // A side in check may not pass.
    const bool may_play = !reader.passes() || !InCheck(root_tree.pos, wtm);
    const std::string played = may_play ? PlayWord(reader.text()) : "";
    if (!played.empty()) {
      Write("%s %s", played.c_str(), ends_line ? "\n" : "");
      line_open = !ends_line;
    } else if (!IsAnnotationWhenIllegal(reader.text())) {
      if (line_open) Write("\n");
      ReportIllegalMove(reader);
      return;
    }
    if (reader.ReadPGN() != PgnItem::kMove) break;
  }
  // A game without a Result tag may still say how it ended.
  if (!reader.Tag("Result") && !reader.result_mark().empty()) pgn_result = reader.result_mark();
}

// A game whose set-up is refused leaves the game in progress as it was.
void ReadFirstGame(File& file, bool appends) {
  // The game that "reada" adds to keeps its tags.
  PgnReader reader(file, appends ? TagStart::kKeep : TagStart::kInitial);
  const bool found = reader.NextGame();
  if (found && SkipsGameForItsStart(reader)) return;
  BeginReading(appends);
  if (!found) return;
  SetUpGame(reader);
  if (reader.ReadPGN() != PgnItem::kMove) return;
  PlayGame(reader);
  RecountMovesToControl();
  Write("\n");
}

bool PromptForMoves(std::string& line) {
  WriteText("read." + TurnLabel());
  return Read(Wait::kYes, line) == InputStatus::kLine && ReadParse(line)[0] != "exit";
}

// Goes on past a result, so that the "exit" behind a pasted game is not taken for a command.
void ReadTypedMoves() {
  PgnReader reader(PromptForMoves);
  while (NextGame(reader)) {
    while (reader.ReadPGN() == PgnItem::kMove) {
      if (reader.text() == "exit") return;
      if (PlayWord(reader.text()).empty() && !IsAnnotationWhenIllegal(reader.text())) {
        Write("illegal move.\n");
      }
    }
  }
}

struct SettableTag {
  std::string_view name;
  std::string* value;
  bool one_word;
};

constexpr SettableTag kSettableTags[] = {
    {"Event", &pgn_event, false},       {"Site", &pgn_site, false},
    {"White", &pgn_white, false},       {"Black", &pgn_black, false},
    {"Round", &pgn_round, true},        {"WhiteElo", &pgn_white_elo, true},
    {"BlackElo", &pgn_black_elo, true},
};

}  // namespace

CommandResult ReadGame(const CommandLine& line) {
  const std::string name = line.Whole(1, kBlanks)[1];
  File file;
  const OpenResult opened =
      name.empty() ? OpenResult::kOpened : OpenToRead(name, line.origin(), Contents::kGames, file);
  if (opened == OpenResult::kRefused) return kDone;
  if (opened == OpenResult::kMissing) {
    Write("file %s does not exist.\n", name.c_str());
    return kDone;
  }
  const bool appends = line[0] == "reada";
  if (file) {
    ReadFirstGame(file, appends);
  } else {
    BeginReading(appends);
    Write("type \"exit\" to terminate.\n");
    ReadTypedMoves();
    RecountMovesToControl();
  }
  return kDone;
}

CommandResult SaveGame(const CommandLine& line) {
  if (WriteOut(line.Whole()[1], PgnOfGame())) Write("PGN save complete.\n");
  return kDone;
}

CommandResult ShowTags(const CommandLine& /*line*/) {
  WriteText(PgnTagLines());
  return kDone;
}

CommandResult SetTag(const CommandLine& line) {
  if (line.size() < 3) return Usage("pgn <tag> <value>");
  const SettableTag* const tag = std::ranges::find(kSettableTags, line[1], &SettableTag::name);
  if (tag == std::end(kSettableTags)) return kDone;
  std::string words;
  for (const std::string& word : line.args().From(2)) words += word + " ";
  *tag->value = (tag->one_word ? line[2] : words).substr(0, kMaxTagLength);
  return kDone;
}

// A game that a file from outside read in is shown no further than what such files may print,
// looked at where a row begins.
CommandResult ShowHistory(const CommandLine& /*line*/) {
  Write("    white       black\n");
  const auto shown = [](int ply) { return SideOfPly(ply) == kBlack || !TradedWorkIsOver(); };
  for (int ply = 0; ply < PliesPlayed() && shown(ply); ++ply) {
    if (SideOfPly(ply) == kWhite) Write("%3d", ListedMoveNumber(ply));
    Write("  %-10s%s", ReadHistory(ply).c_str(), SideOfPly(ply) == kBlack ? "\n" : "");
  }
  if (wtm == kBlack) Write("  ...\n");
  return kDone;
}

}  // namespace plovix
