// The book moves of the root position, with all that the books and the evaluation say about them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "book/book_file.h"
#include "plovix/search_tree.h"

namespace plovix {

inline constexpr uint32_t kBadMarks = kBlunder | kMistake;
inline constexpr uint32_t kGoodMarks = kGood | kBrilliant;

// Scores are those of the side to move.
struct BookCandidate {
  MoveWord move;
  std::string text;
  uint32_t status;
  int played;
  int played_percent;  // of the games of all the candidates
  int learn_points;    // the learn value in centipawns
  int eval_score;      // without the material
  int play_percent;    // how often the starter book wants it played
  float sortv;

  bool Has(uint32_t bits) const { return (status & bits) != 0; }
};

using BookCandidates = std::vector<BookCandidate>;

// The book key of a move in the position at that ply.
uint64_t KeyOfMove(SearchTree& tree, int ply, Side side, MoveWord move);

// The root moves that are in the books, screened and weighed, the best first. None when any root
// move leads to a draw by repetition or by the fifty-move rule: that is for a search to judge.
BookCandidates FindCandidates(SearchTree& tree, Side side);

}  // namespace plovix
