/*
 * Moves positions, search results and games between EPD records and the engine's global state.
 * Analysing a record puts its position on the board, starts a game there, searches it and writes
 * the results back as operations. Exporting the game replays the recorded history from the initial
 * position and hands the moves on as PGN. The root tree, wtm and last_pv are shared with the rest
 * of the engine, so the board keeps the position after a search.
 */
#include "frontend/tools/epd_glue.h"

#include <algorithm>

#include "epdkit/moves.h"
#include "frontend/interrupt.h"
#include "frontend/tools/fresh_search.h"
#include "game/game.h"
#include "game/history.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"
#include "position/setboard.h"
#include "search/iterate.h"

namespace plovix {
namespace {

// EPD counts mates in whole moves: even for the side that mates, odd for the side that is mated.
int EGMapFromHostScore(int value) {
  // Beyond this bound an odd positive value or an even negative one moves up by one: 32765 becomes
  // 32766 and -32766 becomes -32765, while 32766 and -32765 stay.
  constexpr int kLargestPlainScore = 32702;
  const bool odd = value % 2 != 0;
  const bool raised = value > kLargestPlainScore ? odd : value < -kLargestPlainScore && !odd;
  return raised ? value + 1 : value;
}

// The end of a variation may come from a table, so it is taken only as far as it is legal.
Operation PredictedVariation(Setup setup, const PathRecord& line) {
  Operation variation{"pv", {}};
  for (int ply = 1; ply <= line.pathl; ++ply) {
    const MoveWord move = line.path[ply];
    if (std::ranges::count(EPDGenMoves(setup), move) == 0) break;
    // SAN depends on the position before the move, so the move is encoded first and played on the
    // local setup afterwards.
    variation.operands.push_back({EPDSANEncode(setup, move)});
    EPDExecuteUpdate(setup, move);
  }
  return variation;
}

void TakeInitialPosition(EpdGame& game) {
  const Words fen = ReadParse(initial_fen);
  game.start = ParseFen(fen, Report::kSilent).value_or(StartPosition());
  game.start.state.fifty_move_count = static_cast<uint8_t>(ToInt(fen[4]));
  game.first_move_number = std::max(ToInt(fen[5]), 1);
}

}  // namespace

bool EGPutHostPosition(const EpdRecord& record) {
  const std::optional<Setup> setup = EPDRealize(record);
  if (!setup) return false;
  SetBoard(*setup);
  BeginGameFromRoot(Saturate(record.Number("fmvn").value_or(1)));
  return true;
}

int EGIterate() {
  const ScopedValue thinking(shared_data.thinking, true);
  const ScopedValue on_the_clock(analyze_mode, false);
  ForgetExpectedLine();
  last_search_value = Iterate(wtm);
  last_pv = root_tree.pv[0];
  return last_search_value;
}

bool EGAnalyze(EpdRecord& record) {
  if (!EGPutHostPosition(record)) return false;
  shared_data.iteration_depth = 0;
  ponder_enabled = false;
  const ClockStamp start = ReadClock();
  const int value = EGIterate();
  // A search cut short by input leaves the record as it was.
  if (LineIsWaiting()) return false;

  record.SetNumber("acd", std::max(shared_data.iteration_depth, 1));
  record.SetNumber("acn", std::max<int64_t>(static_cast<int64_t>(root_tree.nodes_searched), 1));
  // Whole seconds, rounded down but at least 1: 250 centiseconds give 2, and 40 give 1.
  record.SetNumber("acs", std::max(CentisecondsSince(start) / 100, 1));
  record.SetNumber("ce", EGMapFromHostScore(value));
  record.Drop("pm");
  record.Set(PredictedVariation(RootSetup(), last_pv));
  return true;
}

std::optional<std::string> EGEncodeHostHistory(const EpdGame& heading) {
  EpdGame game = heading;
  TakeInitialPosition(game);
  Setup setup = game.start;
  for (int ply = FirstPly(); ply < PliesPlayed(); ++ply) {
    const MoveWord move = EPDSANDecodeAux(setup, ReadHistory(ply));
    if (move == kNoMove) return std::nullopt;
    game.moves.push_back(move);
    EPDExecuteUpdate(setup, move);
  }
  // The replay must end at the board and side to move that the engine holds.
  if (setup.pos.board != root_tree.pos.board || setup.to_move != wtm) return std::nullopt;
  return EPDPGNHistory(game);
}

}  // namespace plovix
