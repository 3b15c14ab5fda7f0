/*
 * Evaluates each position of a file four times, as given and in three mirrored forms, and reports
 * those whose scores differ. The mirroring works on the shared root position itself, one step
 * after another, so each score depends on the steps before it. A file that supplied at least one
 * position leaves a new game started from the root.
 */
#include "frontend/tools/evtest.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "console/diagram.h"
#include "console/input.h"
#include "console/print.h"
#include "console/traded_work.h"
#include "evaluation/evaluate.h"
#include "frontend/tools/fresh_search.h"
#include "game/game.h"
#include "plovix/game_state.h"
#include "plovix/shared_data.h"
#include "position/mirror.h"
#include "position/setboard.h"
#include "search/hash.h"

namespace plovix {
namespace {

int Score() {
  // Read anew for each score, since a mirroring may have changed the side to move.
  shared_data.root_wtm = wtm;
  root_tree.ply_state[1] = root_tree.ply_state[0];
  PreEvaluate(root_tree);
  root_tree.pawn_entry.key = 0;
  return Evaluate(root_tree, 0, wtm, -kNoWindow, kNoWindow);
}

// What each side thinks of a draw changes colour with it.
void FlipWithDrawScores() {
  FlipRoot();
  std::swap(shared_data.root_draw_score[kWhite], shared_data.root_draw_score[kBlack]);
}

int ScoreAfter(void (*mirror_root)()) {
  mirror_root();
  return Score();
}

void ReportAsymmetry(const Words& words, const std::array<int, 4>& scores) {
  Write("FEN = %s\n", words[0].c_str());
  DisplayChessBoard(root_tree.pos);
  // The bound makes sure that a word follows "id", and only the first such pair is printed.
  for (int index = 2; index + 1 < words.size(); ++index) {
    if (words[index] != "id") continue;
    Print(kAlways, "id=%s  ", words[index + 1].c_str());
    break;
  }
  Print(kAlways, "wtm=%d  score=%d  %d (flop)  %d (flip)  %d (flop)\n", wtm, scores[0], scores[1],
        scores[2], scores[3]);
}

void TestPosition(const Words& words) {
  // Sets the draw scores to their own value, so that the swap made while flipping is undone on
  // every way out.
  const ScopedValue draw_scores(shared_data.root_draw_score, shared_data.root_draw_score);
  SetBoard(words);
  root_tree.ply_state[0].castle = {0, 0};
  SetChessBitBoards(root_tree.pos, root_tree.ply_state[0]);
  const int score = Score();
  Write("score=%d\n", score);
  // A braced list is evaluated from left to right, which gives the original, the flop, the flop
  // flipped, and the flip alone. Scores of 25, 25, 24, 24 count two equal to the first, not four,
  // and are reported.
  const std::array scores = {score, ScoreAfter(FlopRoot), ScoreAfter(FlipWithDrawScores),
                             ScoreAfter(FlopRoot)};
  if (std::ranges::count(scores, score) == std::ssize(scores)) return;
  // After flop, flip and flop only the flip remains, so one more flip brings back the original for
  // the diagram.
  FlipRoot();
  ReportAsymmetry(words, scores);
}

void EVTest(const std::string& name, Origin origin) {
  File file;
  const OpenResult opened = OpenToRead(name, origin, Contents::kPositions, file);
  if (opened == OpenResult::kMissing) Write("file %s does not exist.\n", name.c_str());
  if (opened != OpenResult::kOpened || !MayNest(name)) return;
  std::optional<TradedWork> traded_work;
  if (origin == Origin::kTraded) traded_work.emplace(name);
  const FileReadThrough read_through;
  bool tested = false;
  for (std::string line; !TradedWorkIsOver() && file.ReadLine(line) && ReadParse(line)[0] != "end";
       tested = true) {
    TestPosition(ReadParse(line));
  }
  // A file with no position before its end or the word "end" leaves the current game alone.
  if (tested) BeginGameFromRoot();
}

}  // namespace

CommandResult RunEvaluationTest(const CommandLine& line) {
  const std::string name = line.Whole()[1];
  if (name.empty()) return Usage("evtest <filename>");
  EVTest(name, line.origin());
  ForgetExpectedLine();
  return CommandResult::kDone;
}

}  // namespace plovix
