// The three forms of an annotated game, PGN, HTML and LaTeX: all that they write differently.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "position/fen.h"

namespace plovix {

// What the reader is told about how the games were annotated.
struct AnnotationTerms {
  std::string players;  // "w", "b", "wb", "bw", or part of a name
  int margin;           // by which another move must beat the one played
  int time;             // for one search

  bool NamesPlayer() const { return players.size() > 2; }
};

struct AnnotationForm {
  const char* suffix;
  const char* line_end;  // breaks a line on the page, which a line feed alone may not

  // Makes any text safe to stand in the document.
  std::string (*escape)(std::string_view text);
  // A tag's value as the document shows it: escaped as PGN would, or as the text it stands for.
  std::string (*tag_value)(std::string_view value);

  std::string (*header)(const std::string& file_name);
  const char* footer;

  // Before and behind the moves of the game in the root record.
  std::string (*game_opening)(const AnnotationForm& form, const AnnotationTerms& terms);
  std::string (*game_closing)(const AnnotationForm& form, const AnnotationTerms& terms);
  const char* game_abandoned;  // closes a game of which only the opening was written

  // The analysis of a move: a diagram, and variations each with its depth, value and verdict.
  std::string (*diagram)(const Board& board, Side to_move);
  const char* before_value;
  const char* after_value;
  const char* after_variation;
  const char* after_analysis;
  const char* before_black_reply;  // to a move that was analysed

  // From a winning position for Black to one for White.
  std::array<const char*, 7> verdicts;
};

extern const AnnotationForm kPlainForm;
extern const AnnotationForm kHtmlForm;
extern const AnnotationForm kTexForm;

// The verdict on a position that has this value for `side`.
const char* AnnotateVtoNAG(int value, Side side, const AnnotationForm& form);

}  // namespace plovix
