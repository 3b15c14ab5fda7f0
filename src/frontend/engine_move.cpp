/*
 * Carries the result of a finished search into the game. PlayEngineMove answers any draw offer,
 * then either declares the game over or passes the first move of the variation to AnnounceAndPlay,
 * which claims draws, shows and plays the move and charges the clock. Book counting, kibitzing and
 * learning follow, using the value that comes back. The steps share last_pv and ponder_move, so
 * their order matters.
 */
#include "frontend/engine_move.h"

#include <algorithm>
#include <cstdlib>

#include "book/learn.h"
#include "console/diagram.h"
#include "console/format.h"
#include "console/print.h"
#include "frontend/announce.h"
#include "frontend/claims.h"
#include "frontend/commands/option.h"
#include "frontend/game_loop.h"
#include "frontend/new_game.h"
#include "frontend/resign.h"
#include "game/game.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"
#include "position/make.h"
#include "position/movegen.h"
#include "position/validate.h"
#include "search/kibitz.h"
#include "search/time.h"

namespace plovix {
namespace {

void AnnounceCheckmate(Side winner) { AnnounceWin(winner, Format("%s mates", SideName(winner))); }

// Reached when the variation holds no move: in check that is mate, otherwise stalemate.
void ConcedeGameOver() {
  game_over = true;
  if (InCheck(root_tree.pos, wtm)) {
    AnnounceCheckmate(Enemy(wtm));
    Speak("Checkmate");
  } else if (xboard_mode) {
    Print(kAlways, "1/2-1/2 {stalemate}\n");
  } else {
    Reverse();
    Print(kGeneral, "stalemate\n");
    Speak("Stalemate");
    Normal();
  }
}

void AnnounceComingMate(int value) {
  // Mate in one and a mate already on the board are not announced as coming.
  if (!IsMateScore(value) || value >= kMateInOne || value <= kCheckmated) return;
  // The distance to kMate is in plies, so a value 6 below it means 3 moves.
  const int moves = (kMate - std::abs(value)) / 2;
  Print(kGeneral, "\n%s in %d moves.\n\n", value > 0 ? "mate" : "mated", moves);
  Kibitz(KibitzType::kMateFound, {.side = wtm, .value = value > 0 ? moves : -moves}, "");
}

void ShowMove(MoveWord move) {
  const std::string text = OutputMove(root_tree, move, 0, wtm);
  if (xboard_mode) {
    Log("%s%s\n", TurnLabel().c_str(), text.c_str());
    Write("move %s\n", text.c_str());
  } else if (ics_mode) {
    Print(kGeneral, "*%s\n", text.c_str());
  } else {
    Print(kGeneral, "\n");
    Reverse();
    SoundAlarm();
    Speak(text);
    Print(kGeneral, "%s%s ", TurnLabel().c_str(), text.c_str());
    Normal();
    Print(kGeneral, "\n");
  }
}

// The second move of the variation is the one to ponder on, and the rest what to start from.
void ExpectReply() {
  // The engine's move, path[1], is on the board by now, so path[2] must be legal for the side now
  // to move.
  if (last_pv.pathl < 2 || !VerifyMove(root_tree, 0, wtm, last_pv.path[2])) {
    ForgetExpectedLine();
    return;
  }
  ponder_move = last_pv.path[2];
  last_pv = last_pv.After(2);
  // Two plies are gone from the depth. If it was 1, the cast wraps to 255 and the minimum leaves
  // the path length.
  last_pv.path_depth = std::min(static_cast<uint8_t>(last_pv.path_depth - 2), last_pv.pathl);
}

// Returns the value of the move, which a claim makes the draw score.
int AnnounceAndPlay(MoveWord move, int value) {
  // Kept because wtm changes once the move is played, and the mate test below needs the mover.
  const Side side = wtm;
  AnnounceComingMate(value);
  const DrawClaims claims = [&] {
    // The trial lives only inside this lambda, so it has ended before the real move is shown and
    // played.
    const TrialMove trial(root_tree, 0, move, side);
    return ClaimDraws(root_tree, TrialMove::kPlyAfter, side, " after my move");
  }();
  // Set before ResignOrDraw, so that a claimed draw is not judged by the search value.
  if (claims.by_rule) value = shared_data.root_draw_score[side];
  ResignOrDraw(value);

  ShowMove(move);
  PlayMove(move);
  moves_made = true;
  last_move_value = value;
  // An interface tests a claim against the position it has, so it must have the move first.
  Print(kAlways, "%s", claims.interface_lines.c_str());
  if (IsCheckmate(root_tree, 0, wtm)) AnnounceCheckmate(side);

  ChargeTime(CentisecondsBetween(shared_data.engine_start_time, shared_data.engine_end_time),
             ClockOf::kEngine);
  if (shared_data.time_limit > 300) LogChessBoard(root_tree.pos);
  ExpectReply();
  return value;
}

// Runs before LearnFromMove, which takes a count of 0 to mean a book move.
void CountMovesOutOfBook() {
  if (!book_move_played) {
    ++shared_data.moves_out_of_book;
    return;
  }
  ++predicted_count;
  shared_data.moves_out_of_book = 0;
  if (ponder_move != kNoMove) book_hint_text = OutputMove(root_tree, ponder_move, 0, wtm);
}

void KibitzMove(int value) {
  const SharedData& s = shared_data;
  if (kibitz_level == 0) return;
  // A depth of 0 marks a move that came from the book.
  if (s.kibitz_depth == 0) {
    Kibitz(KibitzType::kBookMove, {.side = s.engine_side}, s.kibitz_text);
    return;
  }
  Kibitz(
      KibitzType::kMoveSummary,
      {s.engine_side, s.kibitz_depth, CentisecondsBetween(s.search_start_time, s.search_end_time),
       value, root_tree.nodes_searched, root_tree.stats.egtb_hits},
      s.kibitz_text);
}

void LearnFromMove(int value) {
  constexpr int kDecided = kMate - 200;
  if (shared_data.moves_out_of_book == 0) {
    RememberBookMove();
  } else {
    // Adds back the two plies that ExpectReply took off the depth.
    LearnFromSearch(last_search_value, last_pv.path_depth + 2);
  }
  // A value within 200 of a mate, for either side, counts as a finished game for learning.
  if (std::abs(value) > kDecided) {
    LearnFromResult(SeenBy(shared_data.engine_side, value > 0 ? kWonGame : -kWonGame));
  }
}

}  // namespace

void PlayEngineMove(int value) {
  ponder_move = kNoMove;
  if (value == kCheckmated) draw_offer_pending = false;  // the mate came first
  AnswerDrawOffer(value);
  last_pv = root_tree.pv[0];
  last_search_value = value;
  if (IsMateScore(value)) last_mate_score = value;

  const MoveWord move = last_pv.pathl != 0 ? last_pv.path[1] : kNoMove;
  if (move == kNoMove) {
    ConcedeGameOver();
  } else {
    // The value may come back as the draw score, while last_search_value keeps what the search
    // found.
    value = AnnounceAndPlay(move, value);
  }
  CountMovesOutOfBook();
  ValidatePosition(root_tree, 0, move, "Main(2)");
  KibitzMove(value);
  LearnFromMove(value);
  if (play_mode == PlayMode::kTournament) {
    Option("clock", Origin::kUser);
    Print(kGeneral, "if clocks are wrong, use 'clock' command to adjust them\n");
  }
}

}  // namespace plovix
