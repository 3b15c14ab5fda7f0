/*
 * Works on one shared position, the global root_tree with wtm as the side to move, and changes it
 * from FEN text, named moves or random ones. Each call goes on from what the last one left, so
 * SetUpFen comes before any moves.
 */
#include "support/positions.h"

#include <array>
#include <random>

#include <gtest/gtest.h>

#include "plovix/game_state.h"
#include "position/make.h"
#include "position/movegen.h"
#include "position/setboard.h"

namespace plovix::test {
namespace {

// The move is made for the side in wtm, so wtm changes over afterwards.
void PlayMove(MoveWord move) {
  MakeMoveRoot(root_tree, move, wtm);
  wtm = Enemy(wtm);
}

}  // namespace

void SetUpFen(const std::string& fen) {
  ASSERT_TRUE(SetBoard(ReadParse(fen))) << fen;
  root_tree.ply_state[1] = root_tree.ply_state[0];
}

MoveWord MoveOf(const std::string& text) {
  const MoveWord move = InputMove(root_tree, text, 0, wtm, Report::kSilent);
  EXPECT_NE(move, kNoMove) << text;
  return move;
}

void Play(const std::string& moves) {
  for (const std::string& text : ReadParse(moves)) {
    const MoveWord move = MoveOf(text);
    if (move == kNoMove) return;
    PlayMove(move);
  }
}

void ForRandomPositions(int games, const std::function<void()>& visit) {
  constexpr int kMaxPlies = 250;
  const std::array<std::string, 3> starts = {
      std::string(kStartFen), kBusyMiddlegame,
      "r3k2r/1P1p1p1P/8/2P1P1P1/1p1p1p2/8/1pP1P1Pp/R3K2R b KQkq"};
  // The fixed seed gives the same games on each run.
  std::mt19937 random(1);
  for (int game = 0; game < games && !testing::Test::HasFailure(); ++game) {
    SetUpFen(starts[game % starts.size()]);
    for (int ply = 0; ply < kMaxPlies; ++ply) {
      visit();
      const MoveList legal = GenerateLegalMoves(root_tree, 0, wtm);
      // Mate or stalemate ends the game, and the modulo below needs a count above zero.
      if (legal.empty()) break;
      PlayMove(legal.moves[random() % legal.count]);
    }
  }
}

}  // namespace plovix::test
