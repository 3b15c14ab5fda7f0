/*
 * Writes each move of a game in two columns and breaks the line where analysis has to come between
 * White's move and Black's. The side to move and the move number come from the game's present
 * state, so WriteMove, the analysis and FinishMove must all run before the move is played. One
 * flag, line_open_, carries the layout from call to call: it tells whether Black's move can join
 * the line or needs its number repeated. What surrounds the text comes from the form.
 */
#include "frontend/tools/annotation_writer.h"

#include <utility>

#include "console/format.h"
#include "console/print.h"
#include "game/pgn_tags.h"
#include "plovix/game_state.h"
#include "plovix/shared_data.h"
#include "position/make.h"
#include "search/root_list.h"

namespace plovix {
namespace {

enum class MoveNumbers : bool { kLeftOut, kShown };

// Each move with a blank before it.
std::string FormatPV(const PathRecord& line, MoveNumbers numbers) {
  const auto side_at = [](int ply) { return ply % 2 == 1 ? wtm : Enemy(wtm); };
  // A move can only be spelled in the position it is played from, so the line is played out on the
  // root tree as it is written.
  PrepareRoot(wtm);
  std::string text;
  int number = shared_data.move_number;
  for (int ply = 1; ply <= line.pathl; ++ply) {
    const Side side = side_at(ply);
    // White's moves carry the number, and Black's only at the start of the line: 12. ... Nf6 13.
    // Nf3.
    if (numbers == MoveNumbers::kShown && (side == kWhite || ply == 1)) {
      text += Format(side == kWhite ? " %d." : " %d. ...", number);
    }
    text += " " + OutputMove(root_tree, line.path[ply], ply, side);
    MakeMove(root_tree, ply, line.path[ply], side);
    if (side == kBlack) ++number;
  }
  // Taken back last move first, so that the root position is again the game's when this returns.
  for (int ply = line.pathl; ply >= 1; --ply) {
    UnmakeMove(root_tree, ply, side_at(ply));
  }
  return text;
}

std::string DepthAndValue(const ValuedLine& result) {
  return Format("%d:%s", result.line.path_depth,
                DisplayEvaluationKibitz(result.value, wtm).c_str());
}

std::string MovesAndVerdict(const ValuedLine& result, MoveNumbers numbers,
                            const AnnotationForm& form) {
  return form.escape(FormatPV(result.line, numbers)) + " " +
         AnnotateVtoNAG(result.value, wtm, form);
}

}  // namespace

void AnnotationWriter::OpenGame() {
  file_.Write(form_.game_opening(form_, terms_));
  line_open_ = false;
}

void AnnotationWriter::CloseGame() {
  file_.Write(Format("\n       %s %s\n", form_.tag_value(pgn_result).c_str(), form_.line_end));
  file_.Write(form_.game_closing(form_, terms_));
}

// If White's move still has its line open, Black's follows it and ends the line. Otherwise the
// number comes first, with dots in White's column when Black is to move.
void AnnotationWriter::WriteMove(const std::string& text) {
  if (!line_open_) {
    file_.Write(Format(wtm == kWhite ? "%3d." : "%3d.     ...", shared_data.move_number));
  }
  line_open_ = wtm == kWhite;
  file_.Write(Format(line_open_ ? "%8s" : "%8s\n", form_.escape(text).c_str()));
}

void AnnotationWriter::WriteAnalysis(std::span<const ValuedLine> lines) {
  if (lines.empty()) return;
  BreakLine();
  file_.Write(form_.diagram(root_tree.pos.board, wtm));
  const MoveNumbers numbers = Displays(kMoveNumbers) ? MoveNumbers::kShown : MoveNumbers::kLeftOut;
  for (const ValuedLine& line : lines) {
    file_.Write(form_.before_value + DepthAndValue(line) + form_.after_value + " " +
                MovesAndVerdict(line, numbers, form_) + form_.after_variation);
  }
  file_.Write(form_.after_analysis);
}

void AnnotationWriter::WriteSuggestion(const ValuedLine& suggestion) {
  BreakLine();
  file_.Write(Format("                ({suggested %s}%s)%s\n", DepthAndValue(suggestion).c_str(),
                     MovesAndVerdict(suggestion, MoveNumbers::kLeftOut, form_).c_str(),
                     form_.line_end));
}

// A closed line after White's move means that analysis was written in between, so Black's reply
// will begin a new line.
void AnnotationWriter::FinishMove() {
  if (wtm == kWhite && !line_open_) file_.Write(form_.before_black_reply);
}

// Clears the flag as it tests it, so several pieces of analysis for one move break the line only
// once.
void AnnotationWriter::BreakLine() {
  if (std::exchange(line_open_, false)) file_.Write(Format("%s\n", form_.line_end));
}

}  // namespace plovix
