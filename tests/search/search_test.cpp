#include <gmock/gmock.h>

#include "evaluation/pawn_hash.h"
#include "evaluation/weights.h"
#include "plovix/game_state.h"
#include "plovix/settings.h"
#include "position/make.h"
#include "position/movegen.h"
#include "position/setboard.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/move_picker.h"
#include "search/root.h"
#include "search/root_list.h"
#include "search/split.h"
#include "search/thread.h"
#include "support/positions.h"

namespace plovix::test {
namespace {

class SearchTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ResizeHashTable(kDefaultHashBuckets) &&
                ResizePawnHashTable(kDefaultPawnHashEntries) && ThreadMalloc(0));
    InitializeHashTables();
    InitializeEvaluation();
    shared_data.display_options = 0;
    shared_data.search_time_limit = 100000;
    SetUpFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
  }

  static int SearchTo(int depth) {
    search_depth_limit = depth;
    last_pv.Clear();
    return Iterate(wtm);
  }

  static std::string BestMove() { return OutputMove(root_tree, root_tree.pv[0].path[1], 0, wtm); }

  static bool IsLegalFrom(int ply, Side side) {
    if (ply > root_tree.pv[0].pathl) return true;
    const MoveWord move = root_tree.pv[0].path[ply];
    if (!VerifyMove(root_tree, ply, side, move)) return false;
    MakeMove(root_tree, ply, move, side);
    const bool legal = IsLegalFrom(ply + 1, Enemy(side));
    UnmakeMove(root_tree, ply, side);
    return legal;
  }

  static void ExpectSoundSearches(int games, int depth) {
    int count = 0;
    ForRandomPositions(games, [&] {
      if (++count % 5 != 0) return;
      const Position before = root_tree.pos;
      SearchTo(depth);
      ASSERT_TRUE(root_tree.pos == before);
      EXPECT_EQ(root_tree.pv[0].pathl == 0, GenerateLegalMoves(root_tree, 0, wtm).empty());
      EXPECT_TRUE(IsLegalFrom(1, wtm)) << FenText(RootSetup(), 1);
    });
  }
};

// A change of this count is a change of the search or of the evaluation, and must be meant.
TEST_F(SearchTest, NodeSignature) {
  uint64_t nodes = 0;
  for (const char* fen : {kBusyMiddlegame, "3r1k2/4npp1/1ppr3p/p6P/P2PPPP1/1NR5/5K2/2R5 w",
                          "4b3/p3kp2/6p1/3pP2p/2pP1P2/4K1P1/P3N2P/8 b"}) {
    SetUpFen(fen);
    SearchTo(9);
    nodes += root_tree.nodes_searched;
  }
  EXPECT_EQ(nodes, 1332414U);
}

TEST_F(SearchTest, MatesKeepTheirDistanceThroughTheTable) {
  SetUpFen("8/8/8/8/8/2k5/7r/K7 b");
  int plies_to_mate = kMate - 1 - SearchTo(12);
  ASSERT_EQ(plies_to_mate, 3);
  SetUpFen("r5rk/5p1p/5R2/4B3/8/8/7P/7K w");
  for (plies_to_mate = 5; plies_to_mate > 0; --plies_to_mate) {
    EXPECT_EQ(SearchTo(8), SeenBy(wtm, kMate - 1 - plies_to_mate));
    Play(BestMove());
  }
  EXPECT_EQ(SearchTo(8), kCheckmated);
}

TEST_F(SearchTest, DrawsByRule) {
  draw_score = 7;
  SetUpFen("7k/5Q2/6K1/8/8/8/8/8 b");  // stalemate
  EXPECT_EQ(SearchTo(4), 7);
  SetUpFen("6k1/6p1/8/7Q/8/8/rr4PP/q4N1K w");  // perpetual check
  EXPECT_EQ(SearchTo(8), 7);

  SetUpFen("7k/8/8/8/8/8/8/RK6 w");
  root_tree.ply_state[0].fifty_move_count = 99;
  EXPECT_EQ(SearchTo(4), 7);
  SetUpFen("7k/8/6K1/8/8/8/8/R7 w");  // but mate comes first
  root_tree.ply_state[0].fifty_move_count = 99;
  EXPECT_EQ(SearchTo(4), kMateInOne);
}

// Passing is no answer to a zugzwang: with the null move off, the quiet rook move is found.
TEST_F(SearchTest, TriesNoNullMoveOnceItIsDisabled) {
  const int reductions[] = {null_depth[0], null_depth[1]};
  SetUpFen("8/8/p1p5/1p5p/1P5p/8/PPP2K1p/4R1rk w");
  SearchTo(9);
  EXPECT_NE(BestMove(), "Rf1");  // which shows that the position needs it
  null_depth = {0, 0};
  InitializeHashTables();
  SearchTo(9);
  EXPECT_EQ(BestMove(), "Rf1");
  null_depth = {reductions[0], reductions[1]};
}

// A move from the table that leaves the king in check is not tried, though it is a move.
TEST_F(SearchTest, InCheckTheHashMoveMustBeAnEvasion) {
  SetUpFen("4k3/8/8/8/8/8/4r3/1N2K3 w");
  PrepareRoot(wtm);
  root_tree.in_check[1] = true;
  root_tree.hash_move[1] = EncodeMove(B1, C3, kKnight);
  StartPicking(root_tree, 1);
  std::vector<std::string> picked;
  for (Pick pick; (pick = NextEvasion<kWhite>(root_tree, 1)).phase != Phase::kNone;) {
    picked.push_back(OutputMove(root_tree, pick.move, 1, kWhite));
  }
  EXPECT_THAT(picked, testing::UnorderedElementsAre("Kxe2", "Kd1", "Kf1"));
}

TEST_F(SearchTest, EveryVariationIsLegalEvenWithATinyTable) {
  ASSERT_TRUE(ResizeHashTable(64));
  ExpectSoundSearches(3, 4);
}

TEST_F(SearchTest, ThreadsFindLegalVariationsAndTheSameMates) {
  shared_data.max_threads = 4;
  shared_data.smp_min_percent = 0;
  for (const int group : {1, 2, 8}) {
    shared_data.smp_group = group;
    shared_data.smp_root = group != 2;
    ExpectSoundSearches(1, 4);
    SetUpFen("r5rk/5p1p/5R2/4B3/8/8/7P/7K w");
    EXPECT_EQ(SearchTo(7), kMate - 6);
    EXPECT_GT(shared_data.smp_splits, 0);
  }
}

TEST_F(SearchTest, AlwaysReturnsALegalMove) {
  shared_data.root_value = kMateInOne;  // of some earlier search
  search_nodes_limit = 1;
  EXPECT_FALSE(IsMateScore(SearchTo(0)));
  EXPECT_TRUE(root_tree.pv[0].pathl == 1 && IsLegalFrom(1, wtm));

  search_nodes_limit = 0;
  search_move = MoveOf("a3");
  SearchTo(5);
  EXPECT_EQ(BestMove(), "a3");
  search_move = EncodeMove(A7, A6, kPawn);
  SearchTo(5);
  EXPECT_TRUE(root_tree.pv[0].pathl > 0 && IsLegalFrom(1, wtm));
}

TEST_F(SearchTest, HoldsTheLongestGamesAndTheFullestBoards) {
  for (int round = 0; round < 250; ++round) Play("Nf3 Nf6 Ng1 Ng8");
  SearchTo(6);
  EXPECT_TRUE(IsLegalFrom(1, wtm));
  SetUpFen("kr1q1q2/rr4q1/q7/7q/Q7/7Q/1Q4RR/2Q1Q1RK w");
  SearchTo(2);
  EXPECT_TRUE(IsLegalFrom(1, wtm));
}

TEST_F(SearchTest, TheTableAnswersByBoundAndDepth) {
  const Position& pos = root_tree.pos;
  const MoveWord move = MoveOf("e4");
  const auto probe = [&](int depth, int alpha) {
    return HashProbe(pos, kWhite, 6, depth, alpha, alpha + 1);
  };
  HashStore(pos, kWhite, {.alpha = 0, .beta = 0, .depth = 20, .ply = 2, .threat = true},
            Bound::kUpper, kMate - 9, move);
  EXPECT_EQ(probe(20, kMate - 13).verdict, HashVerdict::kFailsLow);
  EXPECT_EQ(probe(20, kMate - 14).verdict, HashVerdict::kSearchOn);
  EXPECT_TRUE(probe(36, kMate).avoid_null);
  EXPECT_FALSE(probe(37, kMate).avoid_null);
  EXPECT_EQ(HashMove(pos, kBlack), kNoMove);

  ClearHashTableScores(PawnTable::kKeep);
  const HashAnswer left = probe(4, kMate);
  EXPECT_TRUE(left.verdict == HashVerdict::kSearchOn && !left.avoid_null && left.threat);
  EXPECT_EQ(left.move, move);
}

// The root's line of "." follows its own lists below a split point while only one thread works
// there, and stops at the split point once others help.
TEST_F(SearchTest, TreeStateStopsAtASplitPointWithHelpers) {
  const auto helper = std::make_unique<SearchTree>();
  helper->thread_number = 1;
  helper->progress = ListProgress{3, 7};
  std::ranges::fill(root_tree.move_list_start, root_tree.move_list.data());
  root_tree.split.ply = 2;
  root_tree.siblings = {};
  root_tree.siblings[1] = helper.get();
  shared_data.n_root_moves = 0;
  const struct {
    int workers;
    std::string state;
  } cases[] = {
      {2, "1:0/0  2:0/0  \n" + std::string(8, ' ') + "[p 1] 3:3/7  \n"},
      {1, "1:0/0  2:0/0  3:0/0  4:0/0  \n" + std::string(22, ' ') + "[p 1] 3:3/7  \n"},
  };
  for (const auto& c : cases) {
    root_tree.worker_count = c.workers;
    EXPECT_EQ(DisplayTreeState(4), c.state) << c.workers;
  }
  root_tree.worker_count = 0;
  root_tree.siblings = {};
}

TEST_F(SearchTest, TimeTargets) {
  const struct {
    SuddenDeath sudden_death;
    int moves, own_clock, their_clock, increment, operator_time;
    bool pondering;
    int target, absolute;
  } cases[] = {
      {SuddenDeath::kYes, 1000, 3000, 3000, 0, 0, true, 103, 721},
      {SuddenDeath::kYes, 1000, 3500, 3500, 0, 0, false, 75, 700},
      {SuddenDeath::kYes, 1000, 2300, 2300, 300, 0, true, 480, 1055},  // more just out of book
      {SuddenDeath::kYes, 1000, 200, 200, 10, 0, true, 5, 35},
      {SuddenDeath::kYes, 1000, 29000, 60000, 0, 0, true, 166, 7000},  // behind on the clock
      {SuddenDeath::kNo, 40, 720000, 720000, 0, 0, true, 18000, 126000},
      {SuddenDeath::kNo, 0, 0, 0, 0, 0, true, 1, 0},
      // Five minutes and 3 seconds a move: 300 + 30000 / 23 = 1604, and 1.2 times that just out of
      // book; the hard limit is 30000 / 4 + 1925.
      {SuddenDeath::kYes, 1000, 30000, 30000, 300, 0, true, 1925, 9425},
      // The operator's second is kept for each of the 23 moves that the clock is shared among:
      // 300 + (30000 - 2300) / 23 = 1504, times 1.2; the hard limit is 27700 / 4 + 1805.
      {SuddenDeath::kYes, 1000, 30000, 30000, 300, 100, true, 1805, 8730},
      // Without increment the target owes nothing to the reserve, 30000 / 35 = 857 (three quarters
      // of it without pondering), but the hard limit keeps 28 of the operator's 10 seconds back:
      // (30000 - 28000) / 4 + 857.
      {SuddenDeath::kYes, 1000, 30000, 30000, 0, 1000, false, 642, 1357},
      // More reserve than clock: 300 + (3000 - 5600) / 28 = 208, times 1.2, times 3/4; the hard
      // limit (3000 - 5600) / 4 + 250 is below nothing.
      {SuddenDeath::kYes, 1000, 3000, 3000, 300, 200, false, 187, 0},
      // A control keeps the reserve for the moves that are left to it: (720000 - 4000) / 40.
      {SuddenDeath::kNo, 40, 720000, 720000, 0, 100, true, 17900, 125300},
  };
  shared_data.search_time_limit = 0;
  for (const auto& c : cases) {
    shared_data.tc_sudden_death_at_start = c.sudden_death;
    shared_data.tc_moves = shared_data.tc_secondary_moves = c.moves;
    shared_data.tc_time = shared_data.tc_secondary_time = c.own_clock;
    shared_data.tc_increment = c.increment;
    shared_data.tc_operator_time = c.operator_time;
    ResetClocks();
    shared_data.tc_opponent_time_remaining = c.their_clock;
    ponder_enabled = c.pondering;
    TimeSet(SearchType::kNormal);
    EXPECT_EQ(shared_data.time_limit, c.target) << c.own_clock << " " << c.operator_time;
    EXPECT_EQ(shared_data.absolute_time_limit, c.absolute) << c.own_clock << " " << c.operator_time;
  }
  shared_data.tc_operator_time = 0;
}

}  // namespace
}  // namespace plovix::test
