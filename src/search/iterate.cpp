/*
 * Runs one search from the set-up of the root to the value that is returned. Iterate first offers
 * the move to the book, then builds the root list if needed, and leaves the work to Deepen, which
 * searches one depth after another, each in a narrow window round the last value. The window,
 * clocks, abort flags and root moves live in shared_data, while the best line is kept in pv[0] of
 * root_tree. Other threads are woken just before Deepen and put to rest right after it. An exit
 * through EndSearch stops the clocks and clears search_move for the next search.
 */
#include "search/iterate.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "console/words.h"
#include "evaluation/evaluate.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"
#include "position/make.h"
#include "search/hash.h"
#include "search/poll.h"
#include "search/report.h"
#include "search/root.h"
#include "search/root_list.h"
#include "search/thread.h"
#include "search/time.h"
#include "search/variation.h"
#include "tablebases/probe.h"

namespace plovix {
namespace {

// DeepEnough tests for equality with this, so an iteration must never start beyond it;
// PrepareFirstIteration caps its first depth for that reason.
constexpr int kMaxIterations = 60;
constexpr int kAspiration = 40;  // half the width of the window round the last value

// A speed measured over less time than this means nothing.
constexpr int kShortestMeasurement = 10;

bool Aborted() { return shared_data.abort_search || shared_data.time_abort; }

// Runs twice in a full search, the second time in SearchRootList, so that time spent on the book
// and the root list is not charged to the search. It also wipes the abort flags, so Iterate has to
// look at abort_search before that second call.
void StartClocks() {
  shared_data.time_abort = shared_data.abort_search = false;
  shared_data.engine_start_time = shared_data.search_start_time = ReadClock();
}

void BeginSearch(Side side) {
  ++searches_started;
  PrepareRoot(side);
  StartClocks();
  shared_data.root_draw_score[side] = draw_score;
  shared_data.root_draw_score[Enemy(side)] = -draw_score;
  shared_data.smp_splits = shared_data.smp_aborts = shared_data.smp_max_blocks = 0;
  book_move_played = false;
  PreEvaluate(root_tree);
  root_tree.nodes_searched = 0;
  root_tree.stats = {};
}

bool PlayFromBook(Side side, RootList root_list) {
  if (shared_data.book_search || search_hooks.book == nullptr) return false;
  if (!search_hooks.book(root_tree, side, root_list)) return false;
  book_move_played = true;
  shared_data.root_value = shared_data.root_best = 0;
  shared_data.kibitz_depth = 0;
  // The book leaves its move in pv[1], while callers of Iterate read pv[0].
  root_tree.pv[0] = root_tree.pv[1];
  if (analyze_mode) Kibitz(KibitzType::kBookMove, {.side = side}, shared_data.kibitz_text);
  return true;
}

void ChooseTablebaseLimit() {
  const bool swindling = root_tb_draw && swindle_mode && !shared_data.puzzling;
  // A limit of 0 also makes TablebasesSettleRoot fail, so a drawn root is searched on instead of
  // being cut short by the tables.
  egtb_limit = swindling ? 0 : egtb_pieces;
  if (swindling && egtb_pieces != 0) Print(kGeneral, "Drawn at root, trying for swindle.\n");
}

// Where an en passant capture may come into it, the tables are not trusted with the root.
bool PawnsAllowRootProbe(const Position& pos) {
  if (Pawns(pos, kWhite) == 0 || Pawns(pos, kBlack) == 0) return true;
  const Square white = MSB(Pawns(pos, kWhite));
  const Square black = MSB(Pawns(pos, kBlack));
  if (FileDistance(white, black) != 1) return true;
  // White on e2 and Black on d4 rule the probe out, because e2-e4 could be taken en passant; with
  // Black already on d3 it could not. Likewise Black on d7 and White on e5, where d7-d5 allows the
  // capture on d6.
  const bool double_step_ahead = RankOf(white) == kRank2
                                     ? RankOf(black) > kRank3
                                     : RankOf(black) == kRank7 && RankOf(white) < kRank6;
  return !double_step_ahead && root_tree.ply_state[1].enpassant == 0;
}

bool TablebasesSettleRoot(Side side) {
  int score = 0;
  // The probe comes last, so that it is made only when the cheaper tests have passed. Castling
  // rights rule it out because endgame tables leave castling out of account.
  return egtb_limit != 0 && root_tree.pos.TotalAllPieces <= egtb_pieces && !root_tb_no_stop &&
         !AnyCastlingRight(root_tree.ply_state[1]) && PawnsAllowRootProbe(root_tree.pos) &&
         EGTBProbe(root_tree, 1, side, score);
}

int ReportNoMoves(Side side) {
  const int value = InCheck(root_tree.pos, side) ? kCheckmated : shared_data.root_draw_score[side];
  Print(kAnyVariation, "              depth   time  score   variation\n");
  Print(kAnyVariation, "                                    (no moves)\n");
  root_tree.pv[0].Clear();
  root_tree.nodes_searched = 1;
  search_move = kNoMove;
  // Iterate returns straight from here without EndSearch, so both end times and search_move have
  // to be set on this path too.
  shared_data.search_end_time = shared_data.engine_end_time = ReadClock();
  shared_data.root_best = value;
  if (!shared_data.puzzling) shared_data.root_value = value;
  return value;
}

void SetWindow(int alpha, int beta) {
  // The best value starts out equal to alpha, which lets Deepen tell later whether some move has
  // raised it.
  shared_data.root_alpha = shared_data.root_best = alpha;
  shared_data.root_beta = beta;
}

// The search picks up where the expected line of the last one left off.
void PrepareFirstIteration() {
  SharedData& s = shared_data;
  // A last line of depth 9 makes this search begin at iteration 10. With a last value of 25 its
  // window is then -15 to 65; only a start at iteration 1 gets the full window.
  s.iteration_depth = std::min(last_pv.path_depth + 1, kMaxIterations);
  Print(kAnyVariation, "              depth   time  score   variation (%d)\n", s.iteration_depth);
  root_tree.pv[0] = last_pv;
  if (s.iteration_depth > 1) {
    SetWindow(last_search_value - kAspiration, last_search_value + kAspiration);
  } else {
    SetWindow(-kInfinity, kInfinity);
  }
  if (RootMove* const chosen = FindRootMove(search_move)) {
    MoveToFront(*chosen);
  } else {
    search_move = kNoMove;
  }
  s.noise_passed = false;
  s.next_status_time = 0;
  nodes_until_check = s.nodes_between_checks;
}

// Puts the last variation into the table, from `ply` on, so that it is searched first again.
void InstallVariation(int ply, Side side) {
  if (ply > root_tree.pv[0].pathl) return;
  root_tree.pv[ply] = root_tree.pv[ply - 1];
  const MoveWord move = root_tree.pv[0].path[ply];
  if (!VerifyMove(root_tree, ply, side, move)) {
    Print(kAlways, "ERROR, not installing bogus move at ply=%d\n", ply);
    Print(kAlways, "not installing from=%d  to=%d  piece=%d\n", From(move), To(move), Mover(move));
    // Cutting the line here keeps the moves before this ply and drops the rest, which would have
    // to be played from a position that is never reached.
    root_tree.pv[0].pathl = static_cast<uint8_t>(ply - 1);
    return;
  }
  // The move belongs to the position before it is made, so it is stored ahead of MakeMove. After
  // the recursion each level takes its own move back, which leaves the root position as it was.
  HashStoreMove(root_tree.pos, side, move);
  MakeMove(root_tree, ply, move, side);
  InstallVariation(ply + 1, Enemy(side));
  UnmakeMove(root_tree, ply, side);
}

// The shorter the time for the move, the more often the clock is read.
int64_t NodesBetweenChecks() {
  constexpr int64_t kUsualNodes = 50000;
  const auto nodes = static_cast<int64_t>(root_tree.nodes_searched);
  // This may be zero or negative once the limit is passed; SetPollInterval raises it to 1.
  if (search_nodes_limit != 0) return search_nodes_limit - nodes;
  if (nodes == 0) return shared_data.nodes_between_checks;
  const int64_t per_second = shared_data.nps / ThreadCount();
  if (analyze_mode) return std::min(per_second, kUsualNodes);
  // At 2000000 nodes a second on 4 threads, each does 500000; with 10 checks a second the clock is
  // read every 50000 nodes. Analysis instead reads it at least once in 50000.
  return std::max(per_second, kUsualNodes) / ChecksPerSecond();
}

void SetPollInterval() {
  constexpr int64_t kLongestInterval = 3000000;
  shared_data.nodes_between_checks =
      static_cast<int>(std::clamp<int64_t>(NodesBetweenChecks(), 1, kLongestInterval));
  // A countdown already running is only ever shortened, so a long old interval cannot delay the
  // next check.
  nodes_until_check = std::min(nodes_until_check, shared_data.nodes_between_checks);
}

// An iteration that ends well into the target is unlikely to be followed by a whole one.
void StretchTarget() {
  const int64_t elapsed = ElapsedTime();
  const int64_t target = shared_data.time_limit;
  // With a target of 1000, anything up to 625 changes nothing. An iteration ending at 700 moves
  // the limit to 950, and one ending at 900 moves it to 1150, so the target can shrink as well as
  // grow.
  if (elapsed > 5 * target / 8 && elapsed < target) {
    shared_data.time_limit = Saturate(elapsed + target / 4);
  }
}

// How often the window has been widened on one side, given as kRootFailLow or kRootFailHigh.
int Widenings(uint32_t bits) { return std::popcount(shared_data.root_moves[0].status & bits); }

constexpr int kFullyWidened = 3;

// One pawn further, then two more, then all the way.
int WidenedBound(int bound, int widenings) {
  // The bound passed in has already been widened before, so the steps add up: 40 becomes 140, then
  // 340, then kInfinity.
  return widenings == kFullyWidened ? kInfinity : bound + 100 * widenings;
}

void WidenWindow(uint32_t bits) {
  RootMove& best = shared_data.root_moves[0];
  // The count is kept in the status bits of the first root move. The lowest bit of the group is
  // shifted by the number already set, so the bits fill from the bottom: none set gives the first,
  // one set gives the second.
  best.status |= (bits & -bits) << Widenings(bits);
  best.status &= ~kRootSearched;
  best.nodes = 0;
  const int beta = shared_data.root_beta;
  // Alpha is negated to share the upward step: -15 becomes 15, then 115, and returns as -115. With
  // no fail low on record the step is 0 and alpha stays as it is.
  SetWindow(-WidenedBound(-shared_data.root_alpha, Widenings(kRootFailLow)),
            bits == kRootFailHigh ? WidenedBound(beta, Widenings(kRootFailHigh)) : beta);
}

// One iteration: searches the root until its value falls inside the window.
int SearchWithAspiration(Side side) {
  SharedData& s = shared_data;
  for (;;) {
    s.root_moves[0].status &= ~kRootReducible;
    const int value =
        SearchRoot(side, s.root_alpha, s.root_beta, kPly * s.iteration_depth + kPly / 2);
    s.noise_passed = false;
    NoteNoiseLevel(root_tree);
    // After an abort the value may come from an unfinished search, so it must not move the window.
    if (Aborted()) return value;
    StretchTarget();
    // A fail low after a fail high would only swing back; the move that failed high stays.
    if (value <= s.root_alpha && Widenings(kRootFailHigh) == 0 &&
        Widenings(kRootFailLow) < kFullyWidened) {
      WidenWindow(kRootFailLow);
      s.easy_move = false;
      ShowFailLow(Widenings(kRootFailLow));
    } else if (value >= s.root_beta && Widenings(kRootFailHigh) < kFullyWidened) {
      WidenWindow(kRootFailHigh);
      ShowFailHigh(Widenings(kRootFailHigh), value);
    } else {
      return value;
    }
  }
}

int64_t MeasuredSpeed(int elapsed, int64_t otherwise) {
  // Also keeps a zero time out of the division. The time is in hundredths of a second: 500000
  // nodes in 50 give 1000000 a second.
  if (elapsed <= kShortestMeasurement) return otherwise;
  return static_cast<int64_t>(root_tree.nodes_searched) * 100 / elapsed;
}

bool DeepEnough(Side side, int value) {
  const SharedData& s = shared_data;
  const int depth = s.iteration_depth;
  // At depth 10 the value must be at least kMate - 11, a mate no longer than the iteration has
  // looked. A more distant one might still be shortened by going deeper.
  const bool mate_is_shortest = value > kMateThreshold && value >= kMate - 1 - depth;
  return (depth > 3 && mate_is_shortest && value > last_mate_score) ||
         (search_depth_limit != 0 && depth >= search_depth_limit) ||
         (s.thinking && ElapsedTime() >= s.time_limit) ||
         (depth > 3 && TablebasesSettleRoot(side)) ||
         (search_nodes_limit != 0 &&
          std::cmp_greater_equal(root_tree.nodes_searched, search_nodes_limit)) ||
         depth == kMaxIterations;
}

// Returns whether any root move got a value.
bool Deepen(Side side) {
  constexpr int64_t kAssumedSpeed = 1000000;
  SharedData& s = shared_data;
  PathRecord& best_line = root_tree.pv[0];
  bool has_value = false;
  for (int correct_iterations = 0;; ++s.iteration_depth) {
    InstallVariation(1, side);
    if (trace_level != 0) {
      const char* rule = "==================================\n";
      Write("%s=      search iteration %2d       =\n%s", rule, s.iteration_depth, rule);
    }
    SetPollInterval();
    const int value = SearchWithAspiration(side);
    // Done before the abort test, so that a move which raised alpha in an interrupted iteration
    // still counts. The value returned by the search cannot serve here, since it may lie outside
    // the window.
    if (s.root_alpha < s.root_best && s.root_best < s.root_beta) {
      s.root_value = s.root_best;
      has_value = true;
    }
    const bool correct = !solutions.empty() && IsCorrectSolution(best_line.path[1]);
    correct_iterations = correct ? correct_iterations + 1 : 0;
    // Only an unbroken run counts, as a wrong move sets the counter back to 0. The default of 99
    // is more than the 60 iterations allow, so by default this never ends a search.
    const bool solved = correct_iterations >= early_exit;
    ReorderRootMoves();
    s.nps = MeasuredSpeed(ElapsedTime(), kAssumedSpeed);
    if (Aborted()) return has_value;

    if (value != kCheckmated && (s.noise_passed || solved || value > kMateThreshold ||
                                 best_line.path_source == PathSource::kTablebase)) {
      DisplayPV(root_tree, KibitzType::kIteration, value, best_line);
    }
    // Centres the next window on this value and forgets the widened bounds of this iteration.
    SetWindow(value - kAspiration, value + kAspiration);
    if (solved || DeepEnough(side, value)) return has_value;
  }
}

// A search that was stopped before it knew anything still plays a legal move, at a sober value.
void MakeSureOfResult(Side side, bool has_value) {
  PathRecord& line = root_tree.pv[0];
  const MoveWord first = shared_data.root_moves[0].move;
  // The line may be empty or belong to another move than the one now heading the root list; either
  // way it is replaced by that single move.
  if (line.pathl == 0 || line.path[1] != first) {
    line.path[1] = first;
    EndPath(line, 1, PathSource::kSearch);
  }
  if (!has_value) shared_data.root_value = Evaluate(root_tree, 1, side, -kNoWindow, kNoWindow);
}

void SearchRootList(Side side, SearchType type) {
  StartClocks();
  TimeSet(type);
  PrepareFirstIteration();
  WakeThreads();
  const bool has_value = Deepen(side);
  RestThreads();
  MakeSureOfResult(side, has_value);
}

int EndSearch() {
  SharedData& s = shared_data;
  s.search_end_time = ReadClock();
  const int elapsed = CentisecondsBetween(s.search_start_time, s.search_end_time);
  // A search too short to measure keeps the earlier speed.
  s.nps = MeasuredSpeed(elapsed, s.nps);
  // Statistics are shown after a normal end or when time ran out, but not after any other abort.
  if ((!s.abort_search || s.time_abort) && !s.puzzling) ShowStatistics(elapsed);
  if (s.smp_nice && !ponder_enabled && ThreadsAlive() > 1) {
    // The move comes next, and an interface or a server looks for it at the start of a line.
    Print(kGeneral, "terminating SMP processes.%s", xboard_mode || ics_mode ? "\n" : "");
    KeepThreads(1);
  }
  search_move = kNoMove;
  s.engine_end_time = ReadClock();
  return s.root_value;
}

}  // namespace

int Iterate(Side side, SearchType type, RootList root_list) {
  constexpr uint32_t kAges = 7;
  BeginSearch(side);
  if (PlayFromBook(side, root_list)) return EndSearch();
  if (shared_data.abort_search) return EndSearch();  // stopped while the book was choosing

  if (root_list == RootList::kToBuild) RootMoveList(side);
  ChooseTablebaseLimit();
  // Ages run from 1 to 7 and then start at 1 again, since 7 % 7 + 1 = 1. Age 0 is left out because
  // HashStore and HashStoreMove treat it specially.
  shared_data.transposition_age = shared_data.transposition_age % kAges + 1;
  root_tree.stats = {};
  if (shared_data.n_root_moves == 0) return ReportNoMoves(side);
  SearchRootList(side, type);
  return EndSearch();
}

bool IsCorrectSolution(MoveWord move) {
  const bool listed = std::ranges::find(solutions, move) != solutions.end();
  // For kToAvoid an unlisted move is the correct one. An empty list would then make any move
  // correct, so Deepen checks for that first.
  return listed == (solution_type == SolutionType::kToFind);
}

}  // namespace plovix
