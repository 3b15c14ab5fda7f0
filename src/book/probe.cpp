/*
 * Cuts the book's candidates for the root down step by step and leaves the chosen move in pv[1].
 * Book drives it: FindCandidates gives a sorted list, moves without a chance are dropped, then
 * those of lower marks and those beyond the width, and Choose settles on one of the rest. The
 * steps change one list in place and rely on its order. A search borrows the shared root move
 * list, which is put back if the book move is refused.
 */
#include "book/probe.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "book/candidates.h"
#include "book/learn.h"
#include "console/format.h"
#include "console/print.h"
#include "console/words.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "position/keys.h"
#include "position/make.h"
#include "position/move_text.h"
#include "position/movegen.h"
#include "search/iterate.h"
#include "search/root_list.h"

namespace plovix {
namespace {

// After more moves than this without a book move, the game will not return to the book.
constexpr int kMaxMovesOutOfBook = 6;

// Book moves that a search values below this are refused.
constexpr int kWorstBookValue = -50;

constexpr const char* kIndent = "               ";

const char* FirstMark(uint32_t status) {
  for (const Annotation& annotation : kAnnotations) {
    if ((status & annotation.bit) != 0) return annotation.text;
  }
  return "";
}

template <typename Describe>
std::string Listed(const BookCandidates& candidates, Describe describe) {
  std::string list;
  for (const BookCandidate& candidate : candidates) {
    list += (list.empty() ? "" : ", ") + describe(candidate);
  }
  return list;
}

void ShowMoves(const char* title, const BookCandidates& candidates) {
  Print(kGeneral, "%s%s {%s}\n", kIndent, title,
        Listed(candidates, std::mem_fn(&BookCandidate::text)).c_str());
}

enum class Table { kScreened, kConsidered };

// If just one of the two masks matches, it decides. With both or neither, the considered table
// asks for a win by `side`. The screened table says no to both, and lets neither pass on a play
// percentage, a good mark or a win. This fills the last column only; the filters below do not
// consult it.
bool ShownAsPlayable(const BookCandidate& candidate, Side side, Table table) {
  const bool accepted = candidate.Has(book_accept_mask);
  if (accepted != candidate.Has(book_reject_mask)) return accepted;
  if (table == Table::kConsidered) return candidate.Has(WonBy(side));
  return !accepted && (candidate.play_percent != 0 || candidate.Has(kGoodMarks | WonBy(side)));
}

void ShowTable(const BookCandidates& candidates, Side side, Table table) {
  if (!show_book) return;
  if (table == Table::kScreened) {
    Print(kGeneral, "  after screening, the following moves can be played\n");
    Print(kGeneral, "  move     played    %%  score    learn    sortv   P%%  P\n");
  } else {
    Print(kGeneral, "  move     played    %%  score     sortv  P%%  P\n");
  }
  for (const BookCandidate& c : candidates) {
    const std::string learn =
        table == Table::kScreened ? Format("%9.2f", c.learn_points / 100.0) : "";
    Print(kGeneral, "%6s%-2s   %6d  %3d%s%s %9.1f %3d  %c\n", c.text.c_str(), FirstMark(c.status),
          c.played, c.played_percent, DisplayEvaluation(c.eval_score, side).c_str(), learn.c_str(),
          c.sortv, c.play_percent, ShownAsPlayable(c, side, table) ? 'Y' : 'N');
  }
}

// The moves with a play percentage, which sort first; without any, those that are not marked bad.
void KeepPlayable(BookCandidates& candidates) {
  // One look at the first move is enough because of that order, but the list must not be empty.
  // Without percentages every move may go, so Book tests for an empty list again afterwards.
  const bool by_percentage = candidates[0].play_percent != 0;
  std::erase_if(candidates, [&](const BookCandidate& candidate) {
    return by_percentage ? candidate.play_percent == 0 : candidate.Has(kBadMarks);
  });
  for (BookCandidate& candidate : candidates) candidate.sortv = RoundToInt(candidate.sortv);
}

std::string KibitzText(const BookCandidates& candidates) {
  const auto share = [](const BookCandidate& candidate) {
    return Format("%s %d%%", candidate.text.c_str(), candidate.played_percent);
  };
  return candidates.empty() ? "" : "book moves (" + Listed(candidates, share) + ")\n";
}

// Keeps the moves with the best accepted mark, and tells whether that is "!" or "!!".
bool KeepBestTier(BookCandidates& candidates) {
  // Goes from the best mark down and stops at the first tier that some move reaches. One "!" among
  // three level moves stays alone, and the result is true. If no tier is reached, the list stays
  // whole.
  for (const uint32_t tier : {kBrilliant, kGood, kLevel, book_accept_mask}) {
    const auto outside = [&](const BookCandidate& c) { return !c.Has(tier & book_accept_mask); };
    if (std::ranges::all_of(candidates, outside)) continue;
    std::erase_if(candidates, outside);
    return tier == kBrilliant || tier == kGood;
  }
  return false;
}

void KeepConsidered(BookCandidates& candidates) {
  const auto good = std::ranges::count_if(candidates, [](const auto& c) { return c.Has(kGood); });
  // The limit grows with the moves marked kGood: at a width of 5 and seven such moves, seven stay.
  // A width below 1 counts as 1, so the list cannot become empty here, and the minimum with its
  // size keeps resize from adding blank candidates.
  const auto width = std::max<size_t>(std::max(book_width, 1), good);
  candidates.resize(std::min(candidates.size(), width));
  if (show_book) ShowMoves("moves considered", candidates);
}

// Weighs the moves as if all others together had a weight of 1000 and the rest of the percentage.
void ApplyPlayPercentages(BookCandidates& candidates) {
  int percent = 0;
  // The cap at 99 keeps the divisor below above zero, even when the percentages add up to 100 or
  // more.
  for (const BookCandidate& c : candidates) percent = std::min(percent + c.play_percent, 99);
  if (percent == 0) return;
  // Moves with 30 and 20 percent give a sum of 50 and 1000 / 0.5 = 2000, so they weigh 600 and 400
  // and are drawn 3 to 2.
  for (BookCandidate& c : candidates) c.sortv = 1000 / (1 - percent / 100.0) * c.play_percent / 100;
}

void SetLine(SearchTree& tree, MoveWord move, MoveWord reply = kNoMove) {
  PathRecord& line = tree.pv[1];
  line = {};
  line.path[1] = move;
  line.path[2] = reply;
  line.pathl = reply != kNoMove ? 2 : 1;
}

// The caller must have filled the shared root list with the moves to search. Iterate's line is
// taken from pv[0], but the result of a probe is read from pv[1], hence the copy at the end.
int SearchRootMoves(SearchTree& tree, Side side) {
  last_pv.path_depth = 0;
  shared_data.book_search = true;
  const int value = Iterate(side, SearchType::kNormal, RootList::kReady);
  shared_data.book_search = false;
  tree.pv[1] = tree.pv[0];
  return value;
}

// A book reply will be answered at once, so in a tournament the time goes to another one.
void PuzzleOverOtherMoves(SearchTree& tree, Side side, const BookCandidates& candidates) {
  RootMoveList(side);
  const auto in_book = [&](const RootMove& root_move) {
    return std::ranges::count(candidates, root_move.move, &BookCandidate::move) != 0;
  };
  const std::span<RootMove> moves = RootMoves();
  // remove_if packs the moves to keep at the front, and the smaller count then cuts off the
  // leftovers behind them.
  shared_data.n_root_moves =
      static_cast<int>(std::remove_if(moves.begin(), moves.end(), in_book) - moves.begin());
  Print(kGeneral, "%smoves considered {only non-book moves}\n", kIndent);
  if (shared_data.n_root_moves > 1) {
    SearchRootMoves(tree, side);
  } else {
    SetLine(tree, candidates[0].move);
  }
}

// False when even the best is bad; the root list is then as it was.
bool ChooseBySearch(SearchTree& tree, Side side, const BookCandidates& candidates) {
  SharedData& s = shared_data;
  const auto root_moves = s.root_moves;
  const int n_root_moves = std::exchange(s.n_root_moves, 0);
  for (const BookCandidate& c : candidates) s.root_moves[s.n_root_moves++] = {0, c.move, 0};
  const int value = SearchRootMoves(tree, side);
  s.abort_search = false;
  // -50 still passes and -51 is refused. After a pass, the root list goes on holding the book
  // moves alone.
  if (value >= kWorstBookValue) return true;
  s.root_moves = root_moves;
  s.n_root_moves = n_root_moves;
  return false;
}

// The generator always starts alike, so the clock decides how many of its numbers are passed over.
int64_t RandomBelow(int64_t limit) {
  uint32_t number = Random32();
  for (uint32_t skips = ReadClock() / 100 % 13; skips > 0; --skips) number = Random32();
  // Widened to 64 bits before std::abs, as the smallest 32-bit number has no positive counterpart
  // in 32 bits.
  int64_t random = std::abs(int64_t{static_cast<int32_t>(number)});
  // A single number reaches 2^31 at most, too little for a larger limit, so 31 more random bits
  // are appended; the result still fits in 63 bits.
  if (limit > std::numeric_limits<int32_t>::max()) random = random << 31 | Random32() >> 1;
  return random % std::max<int64_t>(limit, 1);
}

int64_t AddWeight(int64_t sum, float weight) {
  // Far enough inside the range of int64_t that llrint can convert a clamped sum.
  constexpr float kLargestSum = 1e18F;
  return std::llrint(std::clamp(static_cast<float>(sum) + weight, -kLargestSum, kLargestSum));
}

const BookCandidate& DrawByWeight(const BookCandidates& candidates) {
  const auto weight = [](const BookCandidate& candidate) {
    // Weights made from percentages are in proportion already. Others are squared, which favours
    // the better moves: 30 against 10 becomes 900 against 100.
    return candidate.play_percent != 0 ? candidate.sortv : candidate.sortv * candidate.sortv;
  };
  int64_t total = 0;
  for (const BookCandidate& candidate : candidates) total = AddWeight(total, weight(candidate));
  int64_t rest = RandomBelow(total);
  for (const BookCandidate& candidate : candidates) {
    // Weights of 600 and 400 and a draw of 650 leave 50 after the first move and -350 after the
    // second, so the second is taken.
    rest = AddWeight(rest, -weight(candidate));
    if (rest < 0) return candidate;
  }
  // Reached when all weights are zero, or when float rounding in AddWeight leaves a remainder
  // after the last move.
  return candidates.back();
}

// The move most often played in the position at ply 2.
MoveWord BookPonderMove(SearchTree& tree, Side side) {
  std::optional<BookCluster> cluster = book_file->ReadSlot(SlotOf(tree.pos.hash_key));
  if (!cluster) return kNoMove;
  MoveWord best = kNoMove;
  // Starts below zero so that a record with a count of 0 can still be picked. On a tie the move
  // generated first stays.
  int most_played = -1;
  for (const MoveWord move : GenerateLegalMoves(tree, 2, side)) {
    const BookRecord* record = cluster->Find(KeyOfMove(tree, 2, side, move));
    if (record == nullptr || record->count() <= most_played) continue;
    most_played = record->count();
    best = move;
  }
  return best;
}

// The reply is looked up and turned into text before UnmakeMove, because both need the position
// after the chosen move.
void PlayDrawnMove(SearchTree& tree, Side side, const BookCandidate& chosen) {
  MakeMove(tree, 1, chosen.move, side);
  const MoveWord reply =
      play_mode == PlayMode::kTournament ? kNoMove : BookPonderMove(tree, Enemy(side));
  const std::string reply_text =
      reply != kNoMove ? " " + OutputMove(tree, reply, 2, Enemy(side)) : "";
  UnmakeMove(tree, 1, side);
  SetLine(tree, chosen.move, reply);
  Print(kGeneral, "%sbook   0.0s    %3d%%    %s%s%s\n", kIndent, chosen.played_percent,
        chosen.text.c_str(), FirstMark(chosen.status & book_accept_mask), reply_text.c_str());
}

// The first case that applies wins. A draw comes before `play_first`, so a "!" move is simply
// taken only when drawing is off or held back by too few games. Only the search can return false.
bool Choose(SearchTree& tree, Side side, const BookCandidates& candidates, bool play_first) {
  const bool tournament = play_mode == PlayMode::kTournament;
  const bool untrusted = tournament && candidates.back().played < book_trigger;
  if (shared_data.puzzling && tournament) {
    PuzzleOverOtherMoves(tree, side, candidates);
  } else if (shared_data.puzzling || (book_random != 0 && !untrusted)) {
    PlayDrawnMove(tree, side, DrawByWeight(candidates));
  } else if (play_first) {
    SetLine(tree, candidates[0].move);
  } else {
    return ChooseBySearch(tree, side, candidates);
  }
  return true;
}

}  // namespace

bool Book(SearchTree& tree, Side side, RootList root_list) {
  if (!book_file || books_suspended) return false;
  if (shared_data.moves_out_of_book > kMaxMovesOutOfBook) return false;
  if (root_list == RootList::kToBuild) RootMoveList(side);
  BookCandidates candidates = FindCandidates(tree, side);
  if (candidates.empty()) return false;
  book_move_count = static_cast<int>(candidates.size());
  ShowTable(candidates, side, Table::kScreened);

  KeepPlayable(candidates);
  // Set before the test for an empty list, so a probe that finds nothing playable also clears the
  // text of an earlier one.
  if (!shared_data.puzzling) shared_data.kibitz_text = KibitzText(candidates);
  if (candidates.empty()) return false;
  const bool play_first = !shared_data.puzzling && KeepBestTier(candidates);
  ShowMoves("book moves", candidates);
  KeepConsidered(candidates);
  // Comes after the cuts, so that the percentages of dropped moves do not count in the sum.
  ApplyPlayPercentages(candidates);
  ShowTable(candidates, side, Table::kConsidered);

  if (!Choose(tree, side, candidates, play_first)) return false;
  book_move_key = KeyOfMove(tree, 1, side, tree.pv[1].path[1]);
  return true;
}

}  // namespace plovix
