/*
 * Turns the value of the engine's search into a decision to resign, offer a draw or answer the
 * opponent's offer. Two counters carry the evidence from move to move, so that a verdict can wait
 * for several moves in a row, while a dead position brings an offer at once. The wording sent
 * depends on whether an interface, a chess server or a person is listening.
 */
#include "frontend/resign.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "book/learn.h"
#include "console/format.h"
#include "console/print.h"
#include "frontend/announce.h"
#include "frontend/claims.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "plovix/shared_data.h"

namespace plovix {
namespace {

bool WantsDraw(int value) {
  constexpr int kEarliestDraw = 40;
  constexpr int kHopeless = -300;
  const bool open_to_draw = accept_draws && shared_data.move_number >= kEarliestDraw;
  const bool flag_will_fall =
      shared_data.tc_increment == 0 && shared_data.tc_opponent_time_remaining < 1000;
  // Before move 40, or with accept_draws off, only a value of -300 or worse accepts; otherwise
  // draw_score or less is enough. An opponent about to run out of time gets no draw in either
  // case.
  return value <= (open_to_draw ? draw_score : kHopeless) && !flag_will_fall;
}

// Two minor pieces each, and nothing to play for.
bool IsDeadPosition(const Position& pos, int value) {
  return AllPawns(pos) == 0 && value == shared_data.root_draw_score[wtm] &&
         PieceUnits(pos, kWhite) == kTwoMinors && PieceUnits(pos, kBlack) == kTwoMinors &&
         !AheadWithTwoKnights(pos);
}

bool OpponentHasTime() {
  return shared_data.tc_increment > 200 || shared_data.tc_opponent_time_remaining >= 3000;
}

// A distant mate does not count: the opponent may not have seen it.
bool CountTowardsResigning(int value) {
  constexpr int kNearMate = 15 - kMate;
  if (resign_threshold == 0) return false;
  // With a threshold of 9, values below -900 count, but not the distant mates at or below
  // -kMateThreshold. The 64-bit product cannot overflow, however large the threshold.
  const bool lost =
      value < kNearMate || (value < int64_t{-100} * resign_threshold && value > -kMateThreshold);
  resign_counter = lost ? resign_counter + 1 : 0;
  return lost && resign_counter >= resign_count;
}

bool CountTowardsOffering(int value) {
  // Signs are ignored: with a draw score of -20, values of 19 to 21 and -21 to -19 are all
  // drawish.
  const bool drawish = std::abs(std::abs(value) - std::abs(shared_data.root_draw_score[wtm])) < 2 &&
                       shared_data.moves_out_of_book > 3;
  const bool due = drawish && ++draw_counter >= draw_count;
  // Starting again after an offer falls due spaces out repeated offers: with a draw_count of 5,
  // the next needs five more drawish moves.
  if (due || !drawish) draw_counter = 0;
  return due;
}

void Resign() {
  const Side winner = Enemy(shared_data.engine_side);
  LearnFromResult(SeenBy(winner, kWonGame));
  if (xboard_mode) Print(kAlways, "tellics resign\n");
  SoundAlarm();
  Speak("Resign");
  AnnounceWin(winner, Format("%s resigns", SideName(shared_data.engine_side)));
}

void OfferDraw() {
  if (xboard_mode) {
    Print(kAlways, "offer draw\n");
  } else if (ics_mode) {
    Print(kAlways, "\n*draw\n");
  } else {
    Print(kGeneral, "\nI offer a draw.\n\n");
    SoundAlarm();
    Speak("Drawoffer");
  }
}

}  // namespace

void AnswerDrawOffer(int value) {
  // Clearing the flag while testing it gives each offer one answer.
  if (!std::exchange(draw_offer_pending, false)) return;
  if (!WantsDraw(value)) {
    Print(kAlways, xboard_mode ? "tellics decline\n" : "Draw declined.\n");
    if (xboard_mode) Print(kGeneral, "Decline\n");
    return;
  }
  if (xboard_mode) {
    Print(kAlways, "tellics draw\n");
  } else {
    Print(kGeneral, "Draw accepted.\n");
    SoundAlarm();
    Speak("Drawaccept");
  }
  AnnounceAgreedDraw();
}

void ResignOrDraw(int value) {
  // Against an opponent who is short of time, any game is worth playing on.
  const bool lost = OpponentHasTime() && CountTowardsResigning(value);
  // When the opponent is short of time neither counter is touched, so both keep their counts
  // instead of starting again.
  const bool drawn = OpponentHasTime() && CountTowardsOffering(value);
  // If both fall due on the same move, the draw comes before resigning.
  const bool resigns = lost && !drawn;
  engine_offered_draw = offer_draws && !resigns && (drawn || IsDeadPosition(root_tree.pos, value));
  if (resigns) Resign();
  if (engine_offered_draw) OfferDraw();
}

}  // namespace plovix
