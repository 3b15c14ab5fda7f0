/*
 * Measures speed in three ways: fixed-depth searches of a few positions, millions of rounds of
 * move generation from the current position, and a count of move sequences to a given depth. The
 * search benchmark replaces the game on the board, so its command starts a new game afterwards,
 * while the other two work on the root position where it stands. Search time is taken from the
 * engine's own clock in centiseconds, and the other tests use processor seconds.
 */
#include "frontend/tools/bench.h"

#include <algorithm>
#include <cinttypes>
#include <utility>

#include "book/probe.h"
#include "console/print.h"
#include "frontend/interrupt.h"
#include "frontend/new_game.h"
#include "frontend/tools/fresh_search.h"
#include "game/game.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"
#include "position/make.h"
#include "position/movegen.h"
#include "position/perft.h"
#include "position/setboard.h"

namespace plovix {
namespace {

// Each position has its own depth, which is what bounds its search.
constexpr struct {
  const char* fen;
  int depth;
} kBenchmark[] = {
    {"3r1k2/4npp1/1ppr3p/p6P/P2PPPP1/1NR5/5K2/2R5 w", 13},
    {"rnbqkb1r/p3pppp/1p6/2ppP3/3N4/2P5/PPP1QPPP/R1B1KB1R w KQkq", 13},
    {"4b3/p3kp2/6p1/3pP2p/2pP1P2/4K1P1/P3N2P/8 w", 16},
    {"r3r1k1/ppqb1ppp/8/4p1NQ/8/2P5/PP3PPP/R3R1K1 b", 13},
    {"2r2rk1/1bqnbpp1/1p1ppn1p/pP6/N1P1P3/P2B1N1P/1B2QPP1/R2R2K1 b", 14},
    {"r1bqk2r/pp2bppp/2p5/3pP3/P2Q1P2/2N1B3/1PP3PP/R4RK1 b kq", 13},
};

void Bench() {
  constexpr int kAmpleTime = 90000;
  // These settings hold only while the benchmark runs and are restored on every way out. The time
  // is meant to be ample, so that depth ends each search, and the books are suspended so that
  // moves are searched and not looked up.
  const ScopedValue time_limit(shared_data.search_time_limit, kAmpleTime);
  const ScopedValue depth_limit(search_depth_limit, 0);
  const ScopedValue display(shared_data.display_options, unsigned{kTimeUsed});
  const ScopedValue no_books(books_suspended, true);
  Print(kAlways, "Running benchmark. . .\n");
  uint64_t nodes = 0;
  int time = 0;
  for (const auto& position : kBenchmark) {
    Write(".");
    SetBoard(ReadParse(position.fen));
    BeginGameFromRoot();
    // Assigned directly, as depth_limit above already keeps the user's value and puts it back.
    search_depth_limit = position.depth;
    SearchAfresh();
    nodes += root_tree.nodes_searched;
    time += CentisecondsBetween(shared_data.engine_start_time, shared_data.engine_end_time);
    if (LineIsWaiting()) break;
  }
  Write("\n");
  // Totals from an interrupted run would not cover all the positions, so none are printed.
  if (LineIsWaiting()) return;
  Print(kAlways, "Total nodes: %" PRIu64 "\n", nodes);
  // The time is in hundredths of a second: 5,000,000 nodes in 250 of them make 2,000,000 per
  // second. At least 1 is used, so that a very quick run does not divide by zero.
  Print(kAlways, "Raw nodes per second: %f\n",
        static_cast<double>(nodes) * 100 / std::max(time, 1));
  Print(kAlways, "Total elapsed time: %f\n", time / 100.0);
}

// Times millions of rounds of `work`, which returns how many moves it has handled.
template <typename Work>
void TimeRounds(const char* what, Work work) {
  constexpr int kRounds = 4000000;
  const double start = ProcessorSeconds();
  uint64_t moves = 0;
  for (int round = 0; round < kRounds; ++round) moves += work();
  // A floor of a millisecond keeps the division below from meeting zero.
  const double seconds = std::max(ProcessorSeconds() - start, 0.001);
  Write("%s %" PRIu64 " moves, time=%.2f seconds\n", what, moves, seconds);
  Write("%s %.0f moves per second\n", what, static_cast<double>(moves) / seconds);
}

}  // namespace

CommandResult RunBenchmark(const CommandLine& /*line*/) {
  Bench();
  // Needed after an interrupted run too, since the last benchmark position is still on the board.
  NewGame();
  return CommandResult::kDone;
}

CommandResult RunGeneratorTest(const CommandLine& /*line*/) {
  TimeRounds("generated", [] { return GenerateMoves(root_tree, 0, wtm).count; });
  // Each move is taken back before the next is made, so every round starts from the same position
  // and generates the same list.
  TimeRounds("generated/made/unmade", [] {
    const MoveList moves = GenerateMoves(root_tree, 0, wtm);
    for (const MoveWord move : moves) {
      MakeMove(root_tree, 0, move, wtm);
      UnmakeMove(root_tree, 0, wtm);
    }
    return moves.count;
  });
  return CommandResult::kDone;
}

CommandResult RunPerft(const CommandLine& line) {
  if (line.size() < 2) return Usage("perftest <depth>");
  const int depth = ToInt(line[1]);
  // Depths from 1 to kMaxPly - 1 are accepted; others get the usage line and no count.
  if (depth < 1 || depth >= kMaxPly) {
    Print(kGeneral, "usage:  perft <maxply>\n");
    return CommandResult::kDone;
  }
  const double start = ProcessorSeconds();
  const uint64_t total_moves = OptionPerft(root_tree, depth, wtm);
  Write("total moves=%" PRIu64 "  time=%.2f\n", total_moves, ProcessorSeconds() - start);
  return CommandResult::kDone;
}

}  // namespace plovix
