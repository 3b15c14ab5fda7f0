/*
 * Judges the move played in a game by searching the root move list repeatedly, taking the best
 * move off the list after each search. The first search fixes the depth for the later ones, and
 * these get three times as long to reach it. A played move that does not turn up among the best is
 * searched alone, and its line is reported only if it falls short of the best by more than the
 * margin. FollowSuggestion reuses the depth left by the last Judge, so it belongs after that call
 * for the same position. Waiting input ends the work early.
 */
#include "frontend/tools/annotation_search.h"

#include <algorithm>
#include <cstdlib>

#include "console/print.h"
#include "console/words.h"
#include "frontend/interrupt.h"
#include "frontend/tools/fresh_search.h"
#include "plovix/game_state.h"
#include "plovix/shared_data.h"
#include "search/root.h"
#include "search/root_list.h"

namespace plovix {
namespace {

void ListRootMoves() {
  last_pv = {};
  search_move = kNoMove;
  RootMoveList(wtm);
}

// A search leaves its best move at the head of the list.
void DropBestRootMove() {
  const std::span<RootMove> moves = RootMoves();
  std::ranges::copy(moves.subspan(1), moves.begin());
  --shared_data.n_root_moves;
}

// Searches just what the list holds, and the limits in force before come back on return.
ValuedLine SearchListedMoves(int time, int depth) {
  const ScopedValue time_limit(shared_data.search_time_limit, time);
  const ScopedValue depth_limit(search_depth_limit, depth);
  const int value = SearchAfresh(SearchType::kAnnotation, RootList::kReady);
  return {value, root_tree.pv[0]};
}

// Overwrites the root list with this one move, so nothing may rely on the earlier list afterwards.
ValuedLine SearchOneMove(const char* which, MoveWord move, int time, int depth) {
  Print(kAlways, "\n              Searching only the move %s.--------------------\n", which);
  shared_data.root_moves[0] = {0, move, 0};
  shared_data.n_root_moves = 1;
  return SearchListedMoves(time, depth);
}

// A search that hardly began, or that a command cut short, says nothing.
bool IsWorthShowing(const ValuedLine& result) {
  return result.line.path_depth > 1 && result.line.pathl != 0 && !LineIsWaiting();
}

}  // namespace

std::vector<ValuedLine> Analyst::Judge(MoveWord played_move) {
  if (LineIsWaiting()) return {};
  ListRootMoves();
  auto [best, played, lines] = RankMoves(played_move);
  if (LineIsWaiting()) return {};
  if (!played) {
    // If the first search got to the user's limit in the normal time, a single move needs no more.
    const int time = depth_reached_ == depth_limit_ ? time_ : LongerTime();
    played = SearchOneMove("played in game", played_move, time, depth_reached_);
  }
  // With a margin of 50 and a best value of 100, a played move worth 50 passes without comment and
  // one worth 49 is shown. Without a best line there is nothing to compare, and the played line is
  // shown.
  if (!IsWorthShowing(*played) || (best && played->value + margin_ >= best->value)) return {};
  lines.insert(lines.begin(), *played);
  return lines;
}

std::optional<ValuedLine> Analyst::FollowSuggestion(MoveWord move) const {
  if (LineIsWaiting()) return std::nullopt;
  ListRootMoves();  // for what it finds out about the root from the tablebases
  const ValuedLine result = SearchOneMove("suggested", move, LongerTime(), depth_reached_);
  return IsWorthShowing(result) ? std::optional(result) : std::nullopt;
}

// Each search finds the best move of those that the earlier ones have left.
Analyst::Ranking Analyst::RankMoves(MoveWord played_move) {
  Ranking ranking;
  for (int rank = 0; rank < std::abs(nmoves_) && !RootMoves().empty() && !LineIsWaiting(); ++rank) {
    Print(kAlways,
          "\n              Searching all legal moves.----------------------------------\n");
    const ValuedLine found = rank == 0 ? SearchListedMoves(time_, depth_limit_)
                                       : SearchListedMoves(LongerTime(), depth_reached_);
    DropBestRootMove();
    if (rank == 0) {
      ranking.best = found;
      depth_reached_ = found.line.path_depth;
    }
    if (found.move() == played_move) ranking.played = found;
    // Once the played move has come up, a later move that is not better than it by at least the
    // margin ends the search. A negative count or a negative margin keeps the loop going.
    const bool within_margin = ranking.played && ranking.played->value + margin_ > found.value;
    if (within_margin && margin_ >= 0 && nmoves_ > 0 && !RootMoves().empty()) break;
    if (found.move() != played_move) ranking.alternatives.push_back(found);
  }
  return ranking;
}

// Multiplied in 64 bits, because three times a large limit could overflow an int.
int Analyst::LongerTime() const { return Saturate(int64_t{time_} * 3); }

}  // namespace plovix
