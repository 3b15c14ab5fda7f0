// The annotator's searches in the game's position: of the best moves, of the move that was played,
// and of moves that the game's text suggests. They are compared at equal depth, which the first
// search of a position sets.
#pragma once

#include <optional>
#include <vector>

#include "plovix/search_tree.h"
#include "plovix/settings.h"

namespace plovix {

struct ValuedLine {
  int value;  // for the side to move
  PathRecord line;

  MoveWord move() const { return line.path[1]; }
};

class Analyst {
 public:
  // At most |nmoves| moves are searched as alternatives; a negative count asks for all of them,
  // however they compare with the move played.
  Analyst(int margin, int time, int nmoves) : margin_(margin), time_(time), nmoves_(nmoves) {}

  // The line of the move played and then its alternatives, or none if the move needs no comment.
  std::vector<ValuedLine> Judge(MoveWord played_move);

  std::optional<ValuedLine> FollowSuggestion(MoveWord move) const;

 private:
  struct Ranking {
    std::optional<ValuedLine> best;
    std::optional<ValuedLine> played;  // if it came up among the best
    std::vector<ValuedLine> alternatives;
  };

  Ranking RankMoves(MoveWord played_move);
  int LongerTime() const;

  int margin_;
  int time_;
  int nmoves_;
  int depth_limit_ = search_depth_limit;  // the user's
  int depth_reached_ = depth_limit_;      // by the first search for the move last judged
};

}  // namespace plovix
