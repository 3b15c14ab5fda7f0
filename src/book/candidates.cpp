/*
 * Finds the book moves at the root and puts them in order. FindCandidates has JoinBooks look up
 * the root moves in the clusters of both books, then Screen adds marks, Weigh turns marks and
 * numbers into one sort value, and a sort puts the best first. Screening has to come before
 * weighing, which leaves the moves marked "?" out of its scales. The root move list must be filled
 * for the position on the board, and JoinBooks also leaves the main book's cluster offset in
 * book_cluster_offset for learning.
 */
#include "book/candidates.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <span>

#include "book/learn.h"
#include "book/probe.h"
#include "console/words.h"
#include "evaluation/evaluate.h"
#include "plovix/shared_data.h"
#include "position/make.h"
#include "position/move_text.h"

namespace plovix {
namespace {

// In centipawns for the side to move, like learn_points.
constexpr int kLearnedBad = -80;
constexpr int kLearnedGood = 100;

// One earlier occurrence in the side's own list is enough to count as a repetition.
bool RepetitionCheckBook(const SearchTree& tree, int ply, Side side) {
  const auto keys = std::span(tree.repetition_list[side]).first(tree.repetition_index[side]);
  return FiftyMovesPassed(tree.ply_state[ply]) || std::ranges::count(keys, tree.pos.hash_key) != 0;
}

bool AnyRootMoveDraws(SearchTree& tree, Side side) {
  return std::ranges::any_of(RootMoves(), [&](const RootMove& root_move) {
    const TrialMove trial(tree, 1, root_move.move, side);
    return RepetitionCheckBook(tree, TrialMove::kPlyAfter, side);
  });
}

int PositionalScore(SearchTree& tree, Side side, MoveWord move) {
  MakeMove(tree, 1, move, side);
  // Evaluated for the side that has just moved, so higher is better for it. The material is read
  // before the move is taken back, so that a capture gains nothing by the piece it wins.
  const int score =
      Evaluate(tree, 2, side, -kNoWindow, kNoWindow) - SeenBy(side, tree.pos.material_evaluation);
  UnmakeMove(tree, 1, side);
  return score;
}

BookCluster ReadCluster(const std::shared_ptr<BookFile>& book, const Position& pos) {
  return book ? book->ReadSlot(SlotOf(pos.hash_key)).value_or(BookCluster{}) : BookCluster{};
}

BookCandidates JoinBooks(SearchTree& tree, Side side) {
  BookCluster starter_cluster = ReadCluster(starter_book_file, tree.pos);
  BookCluster main_cluster = ReadCluster(book_file, tree.pos);
  // An offset of 0 means that no cluster was read, and the earlier offset then stays.
  if (main_cluster.offset != 0) book_cluster_offset = main_cluster.offset;

  BookCandidates candidates;
  int64_t total_played = 0;
  for (const RootMove& root_move : RootMoves()) {
    const MoveWord move = root_move.move;
    const uint64_t key = KeyOfMove(tree, 1, side, move);
    const BookRecord* main = main_cluster.Find(key);
    const BookRecord* starter = starter_cluster.Find(key);
    // The main book's record goes first, and its learn value is the one used. The starter book
    // adds its status bits, but its count is a percentage and never goes into the games played.
    const BookRecord* record = main != nullptr ? main : starter;
    if (record == nullptr) continue;
    candidates.push_back({
        .move = move,
        .text = OutputMove(tree, move, 1, side),
        .status = record->status_byte() | (starter != nullptr ? starter->status_byte() : 0),
        .played = (main != nullptr ? main->count() : 0) + (shared_data.puzzling ? 1 : 0),
        .played_percent = 0,
        .learn_points = SeenBy(side, RoundToInt(record->learn_value * 100.0)),
        .eval_score = PositionalScore(tree, side, move),
        .play_percent = starter != nullptr ? starter->count() : 0,
        .sortv = 0,
    });
    total_played += candidates.back().played;
  }
  for (BookCandidate& candidate : candidates) {
    // Rounded down, so three moves with one game each get 33 and do not add up to 100. The divisor
    // is at least 1 for candidates without games.
    candidate.played_percent =
        static_cast<int>(int64_t{100} * candidate.played / std::max<int64_t>(total_played, 1));
  }
  return candidates;
}

// The least and the most of one field, over the candidates without a "?".
struct Extent {
  int least = std::numeric_limits<int>::max();
  int most = -999999;

  Extent(const BookCandidates& candidates, int BookCandidate::*field) {
    for (const BookCandidate& candidate : candidates) {
      if (candidate.Has(kMistake)) continue;
      // The first value is taken as it is, since least is above most until then. If all candidates
      // have a "?", it stays so, and Place gives 0.
      most = least > most ? candidate.*field : std::max(most, candidate.*field);
      least = std::min(least, candidate.*field);
    }
  }

  // Where a value lies, from 0 to 1000; closer together if the extent is below `min_width`.
  double Place(int value, int min_width) const {
    // For evaluations from 10 to 30 and a min_width of 50, 30 lies at 1000 * 20 / 50 = 400. A move
    // with a "?" is not in the extent and can fall outside the range.
    return least < most ? 1000.0 * (value - least) / std::max(most - least, min_width) : 0;
  }
};

// Adds the "?" and "!" that the games, the learning and the starter book have earned a move.
void Screen(BookCandidate& candidate, Side side, int most_played) {
  const bool vouched_for = candidate.play_percent != 0 || candidate.Has(kGoodMarks);
  // Whole-number division: with 95 games at most, 8 are rare and 9 are not. Below 10 games no move
  // is rare.
  const bool rare = book_random != 0 && candidate.played < most_played / 10;
  const bool doubtful =
      candidate.learn_points <= kLearnedBad || !candidate.Has(WonBy(side)) || rare;
  if (doubtful && !vouched_for) candidate.status |= kMistake;
  // Tested after the "?" may have been added, so a well-learned move that its side never won is
  // not proven unless something vouches for it.
  const bool proven = candidate.learn_points >= kLearnedGood && !candidate.Has(kBadMarks);
  if (proven || candidate.play_percent != 0) candidate.status |= kGood;
}

void Weigh(BookCandidates& candidates, int most_played) {
  constexpr int kNarrowestEvaluations = 50;
  constexpr float kGoodBonus = 8000;
  constexpr float kPlayableBonus = 4000;
  const Extent learned(candidates, &BookCandidate::learn_points);
  const Extent evaluated(candidates, &BookCandidate::eval_score);
  const bool any_good =
      std::ranges::any_of(candidates, [](const BookCandidate& c) { return c.Has(kGoodMarks); });
  for (BookCandidate& candidate : candidates) {
    // The added 1 avoids a division by zero when no candidate has games.
    const float frequency =
        static_cast<float>(candidate.played) / static_cast<float>(most_played + 1);
    candidate.sortv = frequency * 1000.0 * book_weight_freq + 1;
    candidate.sortv += learned.Place(candidate.learn_points, 1) * book_weight_learn;
    candidate.sortv +=
        evaluated.Place(candidate.eval_score, kNarrowestEvaluations) * book_weight_eval;
    if (candidate.Has(kGoodMarks)) candidate.sortv += kGoodBonus;
    // With a good move about, one with only good marks gains 12000, one with both kinds 8000, an
    // unmarked one 4000 and one with only bad marks nothing.
    if (any_good && !candidate.Has(kBadMarks)) candidate.sortv += kPlayableBonus;
  }
}

}  // namespace

uint64_t KeyOfMove(SearchTree& tree, int ply, Side side, MoveWord move) {
  const uint64_t before = tree.pos.hash_key;
  const TrialMove trial(tree, ply, move, side);
  return BookKey(before, tree.pos.hash_key, side);
}

BookCandidates FindCandidates(SearchTree& tree, Side side) {
  BookCandidates candidates = JoinBooks(tree, side);
  if (candidates.empty() || AnyRootMoveDraws(tree, side)) return {};
  // Taken before Screen adds any "?", so that all candidates are measured against the same number.
  const int most_played = Extent(candidates, &BookCandidate::played).most;
  for (BookCandidate& candidate : candidates) Screen(candidate, side, most_played);
  Weigh(candidates, most_played);
  // The starter book's percentage decides first, so a move with 1 percent goes before any with 0,
  // whatever their weights. Ties keep the order of the root moves.
  std::ranges::stable_sort(candidates, std::greater(), [](const BookCandidate& candidate) {
    return std::pair(candidate.play_percent, candidate.sortv);
  });
  return candidates;
}

}  // namespace plovix
