#include "frontend/commands/position_commands.h"

#include "console/format.h"
#include "console/print.h"
#include "console/traded_work.h"
#include "evaluation/evaluate.h"
#include "frontend/commands/option.h"
#include "game/game.h"
#include "plovix/game_state.h"
#include "plovix/shared_data.h"
#include "position/mirror.h"
#include "search/hash.h"

namespace plovix {
namespace {

using enum CommandResult;

// Reads on to the next line with that first word and that text in it, from a file from outside no
// longer than what such files start may take.
bool SeekLine(File& file, std::string_view first_word, std::string_view part, std::string& line) {
  while (!TradedWorkIsOver() && file.ReadLine(line)) {
    if (ReadParse(line)[0] == first_word && Mentions(line, part)) return true;
  }
  return false;
}

// No move leads to a mirror image, so the game begins anew there.
CommandResult Mirror(void (*mirror_root)()) {
  mirror_root();
  BeginGameFromRoot(shared_data.move_number);
  return kDone;
}

void ShowTerm(const char* label, int value, const std::string& remark = "") {
  Print(kGeneral, "%s%s%s\n", label, DisplayEvaluation(value, kWhite).c_str(), remark.c_str());
}

}  // namespace

CommandResult SetUpWild(const CommandLine& line) {
  if (line.size() < 2) return Usage("wild <value>");
  if (ToInt(line[1]) == 7) return Option("setboard 4k/5ppp/////PPP/3K/ w", line.origin());
  Write("sorry, only wild7 implemented at present\n");
  return kDone;
}

CommandResult LoadPosition(const CommandLine& line) {
  const Words words = line.Whole(1, kBlanks);
  if (words.size() < 3) return Usage("input <filename> title");
  File file;
  std::string text;
  const OpenResult opened = OpenToRead(words[1], line.origin(), Contents::kPositions, file);
  if (opened == OpenResult::kMissing) {
    Write("file does not exist.\n");
  } else if (opened == OpenResult::kOpened && SeekLine(file, "title", words[2], text) &&
             SeekLine(file, "setboard", "", text)) {
    // Files of positions are traded, whoever loads one: the line may set up its position, and that
    // is all it may do.
    Option(text, Origin::kTraded);
  }
  return kDone;
}

CommandResult Flip(const CommandLine& /*line*/) { return Mirror(FlipRoot); }

CommandResult Flop(const CommandLine& /*line*/) { return Mirror(FlopRoot); }

CommandResult ShowScore(const CommandLine& /*line*/) {
  shared_data.root_wtm = Enemy(wtm);
  root_tree.ply_state[1] = root_tree.ply_state[0];
  PreEvaluate(root_tree);
  const EvaluationTerms terms = EvaluateTerms(root_tree, wtm);
  Print(kGeneral, "note: scores are for the white side\n");
  ShowTerm("material evaluation.................", terms.material);
  ShowTerm("development.........................", terms.development);
  ShowTerm("passed pawn evaluation..............", terms.passed_pawns,
           Format(" (%.2f)", terms.passed_pawns_unscaled / 100.0));
  ShowTerm("passed pawn race evaluation.........", terms.passed_pawn_races);
  ShowTerm("knight evaluation...................", terms.knights);
  ShowTerm("bishop evaluation...................", terms.bishops);
  ShowTerm("rook evaluation.....................", terms.rooks);
  ShowTerm("queen evaluation....................", terms.queens);
  ShowTerm("king evaluation.....................", terms.kings);
  ShowTerm("mobility evaluation.................", terms.mobility);
  ShowTerm("combined evaluation.................", terms.combined);
  ShowTerm("total evaluation....................", terms.total);
  return kDone;
}

}  // namespace plovix
