#include "frontend/game_loop.h"

#include <optional>
#include <string>
#include <tuple>

#include "console/format.h"
#include "console/input.h"
#include "console/print.h"
#include "console/traded_work.h"
#include "frontend/claims.h"
#include "frontend/commands/option.h"
#include "frontend/commands/protocol_commands.h"
#include "frontend/engine_move.h"
#include "frontend/interrupt.h"
#include "frontend/new_game.h"
#include "game/game.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"
#include "position/validate.h"
#include "search/iterate.h"
#include "search/ponder.h"
#include "search/time.h"

namespace plovix {
namespace {

// How the wait for the opponent ended.
struct Turn {
  bool engine_moves = false;
  std::optional<int> known_value = std::nullopt;  // pondering has already found the reply
};

// What the expected line and a finished ponder search rest on.
auto Circumstances() {
  return std::tuple(root_tree.pos.hash_key, root_tree.ply_state[0], wtm, PliesPlayed(),
                    searches_started);
}

InputLine ReadLine() {
  if (!xboard_mode && !ics_mode) WriteText(TurnLabel());
  InputLine line;
  const InputStatus status = Read(Wait::kYes, line);
  Log("%s%s\n", TurnLabel().c_str(), line.text.c_str());
  if (status == InputStatus::kEndOfInput) line.text = "end";
  return line;
}

// The move has just been made.
Turn AfterOpponentMove(MoveWord move, std::optional<int> known_value) {
  const Side opponent = Enemy(wtm);
  moves_made = true;
  last_opponent_move = move;
  const DrawClaims claims = ClaimDraws(root_tree, 0, opponent, "");
  Print(kAlways, "%s", claims.interface_lines.c_str());
  if (claims.by_rule && known_value && root_tree.pv[0].pathl != 0) {
    known_value = shared_data.root_draw_score[opponent];
  }
  ChargeTime(CentisecondsBetween(shared_data.opponent_start_time, shared_data.opponent_end_time),
             ClockOf::kOpponent);
  ValidatePosition(root_tree, 0, move, "Main(1)");
  return {!force_mode, known_value};
}

Turn PlayOpponentMove(MoveWord move, MoveWord pondered_move) {
  PlayMove(move);
  ForgetExpectedLine();
  last_pv.path[1] = kNoMove;
  if (move != pondered_move || force_mode) return AfterOpponentMove(move, std::nullopt);
  if (!book_move_played) ++predicted_count;
  shared_data.engine_start_time = shared_data.opponent_end_time;
  shared_data.engine_end_time = ReadClock();
  return AfterOpponentMove(move, ponder_value);
}

Turn AwaitOpponent() {
  MoveWord pondered_move = kNoMove;  // the reply to it has been searched to the end
  for (;;) {
    const bool at_start = shared_data.move_number == 1 && wtm == kWhite;
    CatchUpAfterSearch();
    if (pondered_move == kNoMove && !at_start && !LineIsWaiting()) {
      const PonderResult result = Ponder();
      if (result == PonderResult::kPredicted) return AfterOpponentMove(ponder_move, ponder_value);
      if (result == PonderResult::kEnded && !LineIsWaiting()) pondered_move = ponder_move;
      CatchUpAfterSearch();
    }

    const InputLine line = LineIsWaiting() ? TakeWaitingLine() : ReadLine();
    shared_data.opponent_end_time = ReadClock();
    SettleFeaturesBefore(line);
    const auto before = Circumstances();
    const CommandResult result = Option(line.text, line.origin);
    if (Circumstances() != before) ForgetExpectedLine();
    if (ponder_move != pondered_move) pondered_move = kNoMove;

    if (result == CommandResult::kNewCycle) return {};
    if (result == CommandResult::kMoveNow) return {!force_mode};
    if (result != CommandResult::kNotACommand) continue;
    const MoveWord move = InputMove(root_tree, ReadParse(line.text)[0], 0, wtm, Report::kErrors);
    if (move != kNoMove) return PlayOpponentMove(move, pondered_move);
  }
}

// None when the move is not to be played: under an interface, a search that files from outside
// began plays none, as the interface asked for no move and would no longer have our board.
std::optional<int> Think() {
  ForgetExpectedLine();
  shared_data.kibitz_text = "n/a";
  shared_data.thinking = true;
  const TradedSearch search;
  const int value = Iterate(wtm);
  shared_data.thinking = false;
  if (!search.traded() || !UnderAnInterface()) return value;
  Print(kGeneral, "no move: files from outside began this search, not the interface\n");
  return std::nullopt;
}

// A command may stop the search. After one that only needed it out of the way the engine thinks
// again; after one that ends the game or the engine's part in it, no move is played. A line that
// stopped a search whose move is not to be played runs as any other, in the game loop.
void TakeTurn(std::optional<int> known_value) {
  shared_data.engine_side = wtm;
  const TurnClock turn_clock(shared_data.opponent_end_time);
  std::optional<int> value = known_value ? known_value : Think();
  while (value && LineIsWaiting()) {
    const ClockStamp turn_start = shared_data.engine_start_time;
    ForgetExpectedLine();
    const InputLine line = TakeWaitingLine();
    if (Option(line.text, line.origin) != CommandResult::kDone) return;
    value = Think();
    shared_data.engine_start_time = turn_start;
  }
  if (value) PlayEngineMove(*value);
}

}  // namespace

void RunGameLoop() {
  for (;;) {
    shared_data.opponent_start_time = ReadClock();
    opponent_clock_given = engine_clock_given = false;
    const Turn turn = AwaitOpponent();
    if (turn.engine_moves) TakeTurn(turn.known_value);
  }
}

void ChargeTime(int used, ClockOf owner) {
  if (!force_mode) Print(kTimeUsed, "              time used: %s\n", DisplayTime(used).c_str());
  if (owner == ClockOf::kOpponent && opponent_clock_given) return;
  TimeAdjust(used, owner);
}

}  // namespace plovix
