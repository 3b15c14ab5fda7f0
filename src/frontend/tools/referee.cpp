#include "frontend/tools/referee.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "console/format.h"
#include "console/input.h"
#include "console/print.h"
#include "epdkit/connection.h"
#include "epdkit/game.h"
#include "epdkit/moves.h"
#include "frontend/tools/epd_glue.h"
#include "frontend/tools/fresh_search.h"
#include "game/game.h"
#include "game/history.h"
#include "platform/process.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "position/make.h"
#include "position/setboard.h"
#include "search/hash.h"

namespace plovix {
namespace {

// From "reset" to "conclude".
std::optional<EpdGame> referee_game;

// Both engines of a match may work in one directory.
std::string HistoryPath() { return Format("h%05hd.pml", static_cast<short>(ProcessId())); }
std::string ArchivePath() { return Format("c%05hd.pgn", static_cast<short>(ProcessId())); }

void CloseGame() {
  history_file.Close();
  std::remove(HistoryPath().c_str());
  referee_game.reset();
}

void OpenGame() {
  CloseGame();
  ponder_enabled = false;
  BeginGame();
  InitializeHashTables();
  OutputFile moves;
  OpenToWrite(HistoryPath(), Naming::kMadeUp, Writing::kAsItGoes, moves);
  history_file = std::move(moves.file());
  referee_game.emplace();
}

bool Conclude() {
  const bool archived = WriteFile(ArchivePath(), Naming::kMadeUp, Writing::kAppend,
                                  EPDPGNHistory(*referee_game)) == OpenResult::kOpened;
  CloseGame();
  return archived;
}

// Returns the move in SAN.
std::string Play(MoveWord move) {
  std::string text = OutputSan(root_tree, move, 0, wtm);
  MakeMoveRoot(root_tree, move, wtm);
  RecordPly(text);
  referee_game->moves.push_back(move);
  return text;
}

// False for an illegal move; a record need not supply one.
bool PlaySuppliedMove(const EpdRecord& record) {
  const std::optional<std::string> text = record.FirstOperand("sm");
  if (!text) return true;
  const MoveWord move = InputMove(root_tree, *text, 0, wtm, Report::kErrors);
  if (move != kNoMove) Play(move);
  return move != kNoMove;
}

// EPD names the square behind every double step, where the engine knows it only if it matters.
EpdRecord CurrentRecord() {
  EpdRecord record = RecordOf(RootSetup());
  const MoveWord last = referee_game->moves.empty() ? kNoMove : referee_game->moves.back();
  if (Mover(last) == kPawn && RankDistance(From(last), To(last)) == 2) {
    record.en_passant = SquareName((From(last) + To(last)) / 2);
  }
  return record;
}

EpdRecord Respond() {
  EpdRecord reply = CurrentRecord();
  reply.SetSymbol("refreq", "reply");
  if (!EPDGenMoves(RootSetup()).empty()) {
    EGIterate();
    reply.SetSymbol("sm", Play(last_pv.path[1]));
  }
  return reply;
}

bool EGCommHandler(RefereeCommand command, const EpdRecord& record,
                   std::optional<EpdRecord>& reply) {
  switch (command) {
    case RefereeCommand::kReset:
      OpenGame();
      return true;
    case RefereeCommand::kExecute:
      return referee_game && PlaySuppliedMove(record);
    case RefereeCommand::kRespond:
      if (referee_game && PlaySuppliedMove(record)) reply = Respond();
      return reply.has_value();
    case RefereeCommand::kInform:
      if (referee_game) EPDCopyOutPTP(record, *referee_game);
      return referee_game.has_value();
    case RefereeCommand::kConclude:
      return referee_game && Conclude();
    case RefereeCommand::kDisconnect:
      CloseGame();
      return true;
    case RefereeCommand::kFault:
      Write("EPDCommHandler: refcom fault\n");
      break;
  }
  return false;
}

}  // namespace

bool ServeReferee(const std::string& pipe_base_name) {
  // Lines from the console wait, since no command may change a game that the referee is keeping.
  const ScopedValue console_waits(batch_mode, true);
  File own_history = std::exchange(history_file, {});
  Write("Pairon slave mode begin\n");
  const bool disconnected = EPDComm(EGCommHandler, pipe_base_name);
  Write("Pairon slave mode end\n");
  // A connection that broke off mid-game leaves no history of that game behind.
  CloseGame();
  history_file = std::move(own_history);
  return disconnected;
}

}  // namespace plovix
