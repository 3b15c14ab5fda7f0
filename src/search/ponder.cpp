/*
 * Finds a move to expect from the opponent, makes it on the root board and searches the reply.
 * Ponder tries three sources in turn, then hands over to SearchPredictedPosition, which blocks in
 * Iterate. If the expected move arrives meanwhile, AcceptPredictedMove sets shared_data.thinking,
 * and that flag tells the waiting code afterwards whether to keep the move or take it back.
 */
#include "search/ponder.h"

#include <algorithm>
#include <utility>

#include "console/input.h"
#include "console/print.h"
#include "game/game.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"
#include "position/make.h"
#include "position/move_text.h"
#include "position/movegen.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/kibitz.h"
#include "search/time.h"

namespace plovix {
namespace {

// Kept aside, because the board is the search's while the opponent's move is awaited.
MoveList ponder_moves;
// The position after ponder_move, saved before the search starts to change the board, so that
// AcceptPredictedMove can copy it in mid-search.
Position predicted_position;

// Where a move to ponder on comes from, in the order in which they are asked.
enum class Source { kLastVariation = 1, kHashTable, kPuzzling };

// Makes the move ponder_move if it is legal.
bool Adopt(MoveWord move, Source source) {
  // ponder_move is overwritten either way. Finding no move is an ordinary failure and stays
  // silent, while an illegal one is reported and also clears last_pv, the line it may have come
  // from.
  const bool legal = std::ranges::find(ponder_moves, move) != ponder_moves.end();
  ponder_move = legal ? move : kNoMove;
  if (legal || move == kNoMove) return legal;
  Print(kAlways, "ERROR.  ponder_move is illegal (%d).\n", static_cast<int>(source));
  Print(kAlways, "ERROR.  PV pathl=%d\n", last_pv.pathl);
  if (source != Source::kPuzzling) Print(kAlways, "ERROR.  move=%u  %x\n", move, move);
  last_pv.Clear();
  return false;
}

// A short search from the opponent's side. The rest of its line becomes the one to expect.
MoveWord PuzzleOutMove() {
  constexpr int kShortestPuzzle = 20;
  TimeSet(SearchType::kPuzzle);
  if (shared_data.time_limit < kShortestPuzzle) return kNoMove;
  Print(kGeneral, "              puzzling over a move to ponder.\n");
  last_pv.Clear();
  shared_data.puzzling = true;
  // Killers are reset before and after, so that none pass between the puzzle and the searches
  // around it.
  InitializeKillers();
  Iterate(wtm, SearchType::kPuzzle);
  InitializeKillers();
  shared_data.puzzling = false;

  const PathRecord& line = root_tree.pv[0];
  if (line.pathl == 0) return kNoMove;
  // Paths count from 1: path[1] is the move to ponder on, and what follows it becomes last_pv.
  last_pv = line.After(1);
  last_pv.path_depth = 0;
  return line.path[1];
}

void Announce() {
  hint_text = OutputMove(root_tree, ponder_move, 0, wtm);
  Print(kGeneral, "%s%s [pondering]\n", TurnLabel().c_str(), hint_text.c_str());
  if (post_mode) Write("Hint: %s\n", hint_text.c_str());
  if (kibitz_level != 0) shared_data.kibitz_text = "n/a";
}

PonderResult SearchPredictedPosition() {
  const Side opponent = wtm;
  const MoveWord move = ponder_move;
  const PlyState game_state = root_tree.ply_state[0];
  const MoveWord previous_move = std::exchange(last_opponent_move, move);
  root_position_copy = root_tree.pos;
  MakeMove(root_tree, 0, move, opponent);
  predicted_position = root_tree.pos;

  shared_data.root_is_predicted = shared_data.pondering = true;
  ponder_value = Iterate(Enemy(opponent));
  // Must be read before the next line clears it.
  const bool predicted = shared_data.thinking;
  shared_data.root_is_predicted = shared_data.pondering = shared_data.thinking = false;

  // AcceptPredictedMove may have overwritten this state with that of ply 1, so it is put back
  // before the move is unmade. A predicted move is then made again, this time as a move of the
  // game.
  root_tree.ply_state[0] = game_state;
  UnmakeMove(root_tree, 0, opponent);
  if (!predicted) {
    last_opponent_move = previous_move;
    return PonderResult::kEnded;
  }
  MakeMoveRoot(root_tree, move, opponent);
  return PonderResult::kPredicted;
}

}  // namespace

PonderResult Ponder() {
  // A ponder search that no input can reach would never end.
  if (!ponder_enabled || force_mode || game_over || !InputIsWatched() || CheckInput()) {
    return PonderResult::kNotPondered;
  }
  hint_text = "none";
  ponder_moves = GenerateLegalMoves(root_tree, 0, wtm);
  // The conditions stop at the first success, so the puzzle search is paid for only when the last
  // variation and the hash table both fail.
  if (!Adopt(ponder_move, Source::kLastVariation) &&
      !Adopt(HashMove(root_tree.pos, wtm), Source::kHashTable) &&
      !Adopt(PuzzleOutMove(), Source::kPuzzling)) {
    return PonderResult::kNotPondered;
  }
  Announce();
  return SearchPredictedPosition();
}

MoveWord InputOpponentMove(std::string_view text) {
  return InputListedMove(ponder_moves, text, wtm);
}

void AcceptPredictedMove() {
  // Only the records, flags and clocks change here. The board still belongs to the running search,
  // and SearchPredictedPosition makes the move on it once Iterate returns.
  RecordPly(hint_text);
  root_position_copy = predicted_position;
  root_tree.ply_state[0] = root_tree.ply_state[1];
  ++predicted_count;
  shared_data.root_is_predicted = shared_data.pondering = false;
  shared_data.thinking = true;
  shared_data.opponent_end_time = shared_data.engine_start_time = ReadClock();
  CountFixedTimeFrom(shared_data.opponent_end_time);
}

}  // namespace plovix
