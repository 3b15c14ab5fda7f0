/*
 * Builds the root moves for a search and keeps them in shared_data.root_moves, where the root
 * search and the threads at a root split find them. RootMoveList readies ply 1, drops the moves
 * that the tablebases rule out, scores the rest by quiescence and writes them out sorted. The
 * scoring makes and unmakes moves on root_tree itself, so nothing else may be using that record.
 * Later the array is rearranged in place, after which a reference to an entry may denote another
 * move.
 */
#include "search/root_list.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "console/print.h"
#include "plovix/game_state.h"
#include "plovix/shared_data.h"
#include "position/make.h"
#include "position/move_text.h"
#include "position/movegen.h"
#include "search/quiesce.h"
#include "search/report.h"
#include "search/settings.h"
#include "tablebases/probe.h"

namespace plovix {
namespace {

struct ScoredMove {
  MoveWord move;
  int score;
};

// Scored for the side to move at that ply. Empty when there are too many men, when castling rights
// remain at the root, or when the probe fails.
std::optional<int> TablebaseScore(int ply, Side side) {
  int score = 0;
  const bool found = root_tree.pos.TotalAllPieces <= egtb_pieces &&
                     !AnyCastlingRight(root_tree.ply_state[1]) &&
                     EGTBProbe(root_tree, ply, side, score);
  return found ? std::optional(score) : std::nullopt;
}

// The opponent's score after a root move.
std::optional<int> TablebaseScoreAfter(MoveWord move, Side side) {
  MakeMove(root_tree, 1, move, side);
  const std::optional<int> score = TablebaseScore(2, Enemy(side));
  UnmakeMove(root_tree, 1, side);
  return score;
}

// Keeps the moves that hold a draw worth playing on in, or that win fastest.
MoveList FilterByTablebases(const MoveList& legal, Side side) {
  // An empty optional compares less than any number and equal to none, so a failed probe counts as
  // neither won nor drawn.
  const std::optional<int> root_score = TablebaseScore(1, side);
  const bool won = root_score > kMateThreshold;
  root_tb_draw = swindle_mode && root_score == shared_data.root_draw_score[side] &&
                 SeenBy(side, root_tree.pos.material_evaluation) > 0;
  root_tb_no_stop = won;
  if (!won && !root_tb_draw) return legal;

  MoveList kept;
  for (const MoveWord move : legal) {
    const std::optional<int> reply = TablebaseScoreAfter(move, side);
    // The reply is the opponent's score, hence the signs: with a root score of S, a winning move
    // is kept at -S - 1 or lower, but not at -S.
    const bool keeps_result =
        reply && (won ? *reply < -*root_score : *reply == shared_data.root_draw_score[Enemy(side)]);
    if (keeps_result) root_tb_no_stop = false;
    if (keeps_result || !reply) kept.push_back(move);
  }
  return kept.empty() ? legal : kept;
}

// A quiescence search with a full window after the move, negated to this side's view. A rook
// promotion that comes out at 480 counts 430, behind a queen promotion with the same result.
int QuickScore(MoveWord move, Side side) {
  constexpr int kUnderPromotionPenalty = 50;
  root_tree.current_move[1] = move;
  MakeMove(root_tree, 1, move, side);
  const int score = -(side == kWhite ? Quiesce<kBlack>(root_tree, -kMate, kMate, 2)
                                     : Quiesce<kWhite>(root_tree, -kMate, kMate, 2));
  UnmakeMove(root_tree, 1, side);
  const bool under_promotion = Promotion(move) != kNoPiece && Promotion(move) != kQueen;
  return score - (under_promotion ? kUnderPromotionPenalty : 0);
}

// A plain recapture, or the only move that does not lose material.
bool IsEasyMove(const ScoredMove& best, const ScoredMove& second) {
  const bool recaptures =
      To(best.move) == To(last_opponent_move) && Captured(best.move) == Mover(last_opponent_move);
  // A best score of 90 against -120 is easy without a recapture; 350 against 100 needs one.
  return best.score > second.score + 200 && (recaptures || best.score < 100);
}

void ShowScores(const std::vector<ScoredMove>& moves, Side side) {
  if (!Displays(kRootScores)) return;
  Print(kRootScores, "%zu moves at root\n        move   score\n", moves.size());
  for (const auto& [move, score] : moves) {
    Print(kRootScores, "%12s%8d\n", OutputMove(root_tree, move, 1, side).c_str(), score);
  }
}

}  // namespace

void RootMoveList(Side side) {
  PrepareRoot(side);
  std::vector<ScoredMove> moves;
  for (const MoveWord move : FilterByTablebases(GenerateLegalMoves(root_tree, 1, side), side)) {
    moves.push_back({move, QuickScore(move, side)});
  }
  // The move that the last search expected here comes first, whatever it scores.
  std::ranges::stable_sort(moves, std::greater(), [](const ScoredMove& scored) {
    // The flag is compared before the score, so the expected move at -50 goes ahead of another at
    // 300.
    return std::pair(scored.move == last_pv.path[1], scored.score);
  });
  shared_data.easy_move = moves.size() > 1 && IsEasyMove(moves[0], moves[1]);
  ShowScores(moves, side);

  shared_data.n_root_moves = static_cast<int>(moves.size());
  for (size_t index = 0; index < moves.size(); ++index) {
    shared_data.root_moves[index] = {0, moves[index].move, index == 0 ? 0 : kRootReducible};
  }
}

void PrepareRoot(Side side) {
  shared_data.root_wtm = side;
  if (!shared_data.root_is_predicted) {
    root_position_copy = root_tree.pos;
    root_tree.ply_state[1] = root_tree.ply_state[0];
  }
  root_tree.move_list_start.fill(root_tree.move_list.data());
}

RootMove* FindRootMove(MoveWord move) {
  const std::span<RootMove> moves = RootMoves();
  const auto found = std::ranges::find(moves, move, &RootMove::move);
  return found != moves.end() ? &*found : nullptr;
}

void MoveToFront(RootMove& root_move) {
  // With C moved, A B C D becomes C A B D, and root_move then refers to the entry that holds B.
  std::rotate(shared_data.root_moves.data(), &root_move, &root_move + 1);
}

void ReorderRootMoves() {
  constexpr uint64_t kNodesToJudgeBy = 1000;
  constexpr size_t kMaxSerialMoves = 16;
  const std::span<RootMove> moves = RootMoves();
  std::ranges::stable_sort(moves.subspan(1), std::greater(), &RootMove::nodes);
  ShowRootNodeCounts();

  const uint64_t best_nodes = moves[0].nodes;
  for (size_t index = 0; index < moves.size(); ++index) {
    RootMove& root_move = moves[index];
    // The other flags of the finished iteration go, but kRootReducible, once set, stays until the
    // list is rebuilt.
    root_move.status &= kRootReducible;
    // With 9000 nodes for the best move, another needs more than 3000 to become serial. Of 40
    // moves, those from index 11 on become reducible.
    if (best_nodes > kNodesToJudgeBy) {
      if (index < kMaxSerialMoves && root_move.nodes > best_nodes / 3)
        root_move.status |= kRootSerial;
      if (index > moves.size() / 4) root_move.status |= kRootReducible;
    }
    root_move.nodes = 0;
  }
}

}  // namespace plovix
