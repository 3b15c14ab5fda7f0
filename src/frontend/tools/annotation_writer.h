// Writes annotated games to a file, in any of the forms. Each call speaks of the game as it stands
// in the root record, so a move and its analysis are written before the move is played.
#pragma once

#include <span>
#include <string>

#include "frontend/tools/annotation_forms.h"
#include "frontend/tools/annotation_search.h"
#include "platform/file.h"

namespace plovix {

class AnnotationWriter {
 public:
  AnnotationWriter(File& file, const AnnotationForm& form, const AnnotationTerms& terms)
      : file_(file), form_(form), terms_(terms) {}

  void OpenGame();
  void CloseGame();
  void AbandonGame() { file_.Write(form_.game_abandoned); }

  // A move, what there is to say about it, and the end of that.
  void WriteMove(const std::string& text);
  void WriteAnalysis(std::span<const ValuedLine> lines);
  void WriteSuggestion(const ValuedLine& suggestion);
  void FinishMove();

  // False once anything could not be written.
  bool Flush() { return file_.Flush(); }

 private:
  void BreakLine();

  File& file_;
  const AnnotationForm& form_;
  const AnnotationTerms& terms_;
  bool line_open_ = false;  // it holds White's move, and Black's may join it
};

}  // namespace plovix
