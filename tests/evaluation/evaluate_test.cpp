#include "evaluation/evaluate.h"

#include <random>

#include <gmock/gmock.h>

#include "evaluation/pawn_hash.h"
#include "evaluation/weights.h"
#include "plovix/game_state.h"
#include "plovix/shared_data.h"
#include "position/setboard.h"
#include "support/positions.h"

namespace plovix::test {
namespace {

class Evaluation : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ResizePawnHashTable(256));
    WeightsChanged();
  }

  void TearDown() override {
    weights = {};
    piece_values = piece_values_;
    InitializeSharedData();
  }

  static void WeightsChanged() {
    InitializeEvaluation();
    ClearPawnHashTable();
    root_tree.pawn_entry.key = 0;
  }

  static int Score(int alpha = -kNoWindow, int beta = kNoWindow) {
    shared_data.game_wtm = wtm;
    return Evaluate(root_tree, 1, wtm, alpha, beta);
  }

  static int ScoreOf(const std::string& fen) {
    SetUpFen(fen);
    return Score();
  }

 private:
  const ByPiece<int> piece_values_ = piece_values;
};

TEST_F(Evaluation, KnownPositions) {
  const std::pair<const char*, int> cases[] = {
      // Middlegames.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 5},
      {"3r1k2/4npp1/1ppr3p/p6P/P2PPPP1/1NR5/5K2/2R5 w", 47},
      {"rnbqkb1r/p3pppp/1p6/2ppP3/3N4/2P5/PPP1QPPP/R1B1KB1R w", 76},
      {"4b3/p3kp2/6p1/3pP2p/2pP1P2/4K1P1/P3N2P/8 w", -7},
      {"r3r1k1/ppqb1ppp/8/4p1NQ/8/2P5/PP3PPP/R3R1K1 b", -31},
      {"2r2rk1/1bqnbpp1/1p1ppn1p/pP6/N1P1P3/P2B1N1P/1B2QPP1/R2R2K1 b", 12},
      {"r1bqk2r/pp2bppp/2p5/3pP3/P2Q1P2/2N1B3/1PP3PP/R4RK1 b", -116},
      // A trapped bishop and rook, an outpost, heavy pieces on the seventh.
      {"r1bq1k1r/B1p2ppp/1p6/4N3/3P4/8/PP3PPP/R2Q1RK1 w", 417},
      {"r4rk1/1RR1Qppp/8/8/8/7q/5PPP/6K1 b", -290},
      // Doubled, hidden passed, candidate, connected and outside pawns.
      {"6k1/r3p3/4P3/3P4/5P2/5P2/5PP1/R5K1 w", 711},
      {"6k1/1p3pp1/8/8/8/8/PPP2PP1/6K1 b", -247},
      {"6k1/3n1pp1/3P4/2P5/8/8/5PP1/4N1K1 w", 419},
      {"8/3pp3/4k3/P6P/8/8/8/4K3 b", -357},
      // King and pawn with and without the move; a race.
      {"8/3k4/8/4K3/4P3/8/8/8 w", 739},
      {"8/3k4/8/4K3/4P3/8/8/8 b", -204},
      {"8/6pk/8/P7/8/8/8/6K1 w", 599},
      // Mates: the right and the wrong corner, the rook, two knights.
      {"k7/8/2K5/8/4B3/4N3/8/8 b", -818},
      {"8/8/8/4N3/4B3/2K5/8/k7 b", -749},
      {"8/8/4k3/8/4K3/8/8/R7 w", 737},
      {"8/8/4k3/8/4K3/8/8/NN6 w", 207},
      // The wrong and the right bishop; rook and pawn held and not held.
      {"7k/8/8/7P/8/8/4B3/4K3 w", 0},
      {"7k/8/8/7P/8/8/3B4/4K3 w", 636},
      {"7r/4k3/8/3KP3/8/8/8/1R6 w", 0},
      {"7r/k7/8/3KP3/8/8/8/1R6 w", 326},
      // The exchange without pawns; opposite bishops alone and with rooks.
      {"8/4kp2/4b3/8/8/8/8/R3K3 w", 0},
      {"8/4kpp1/4b3/8/8/4B3/5PPP/4K3 w", 59},
      {"r7/4kpp1/4b3/8/8/4B3/5PPP/1R2K3 w", 107},
  };
  for (const auto& [fen, score] : cases) EXPECT_EQ(ScoreOf(fen), score) << fen;
}

// Each position lies just where a rule could be read another way, and would score otherwise.
TEST_F(Evaluation, RulesAtTheirEdges) {
  const std::pair<const char*, int> cases[] = {
      // Thirteen units can always win: the king in the centre does not save Black.
      {"8/8/3k4/8/3r4/8/p6q/QRB1K3 w", 124},
      // The g2 pawn's walk ends in front of g4, so g3, which h4 guards, is never counted: a
      // candidate.
      {"8/8/8/4K2P/6Pp/8/6P1/3k4 w", 1049},
      // A king in front of its rook pawn escorts it as it would any other pawn.
      {"K7/8/8/8/8/8/P7/7k b", -730},
      // The c-pawn is caught, yet it is the last passed pawn that Black has, and whether it is
      // caught hangs on the move, as does White's h-pawn: neither runner counts.
      {"8/8/4k1KP/2p4P/8/8/8/8 w", 173},
      // Rooks that see each other on a seventh rank without pawns or king earn nothing for it.
      {"8/1R4R1/8/3k4/8/8/P7/4K3 w", 1303},
      // Two rooks and minor pieces threaten the king even without a queen.
      {"2b2rk1/5ppp/8/8/8/6r1/n4PPP/3QRBK1 w", 284},
      // Knights that shut in their rooks pay, though no centre pawn is at home.
      {"r1bqkbnr/pp3ppp/8/8/8/8/PP3PPP/RNBQKBNR w", 343},
      // With a dark bishop among the enemy's, the h-pawns have the wrong bishop.
      {"7k/4b3/7P/7P/5B1P/3b3P/7P/4K3 w", 0},
  };
  for (const auto& [fen, score] : cases) EXPECT_EQ(ScoreOf(fen), score) << fen;
}

TEST_F(Evaluation, TermByTerm) {
  SetUpFen("r3k2r/1bq2ppp/p1n5/1P6/3P4/2N2N2/2P1QPPP/R1B1K2R b KQk");
  EXPECT_THAT(EvaluateTerms(root_tree, wtm),
              testing::FieldsAre(604, -12, 25, 110, 0, -9, -2, -6, 0, 0, 11, 0, 636));
}

TEST_F(Evaluation, MirrorImagesScoreAlike) {
  static SearchTree image;
  const auto score_of_image = [](Square flip, bool swap_colours) {
    for (Square square = A1; square <= H8; ++square) {
      const int code = root_tree.pos.board[square];
      image.pos.board[square ^ flip] = static_cast<int8_t>(swap_colours ? -code : code);
    }
    SetChessBitBoards(image.pos, {});
    const Side to_move = shared_data.game_wtm = swap_colours ? Enemy(wtm) : wtm;
    const int score = Evaluate(image, 1, to_move, -kNoWindow, kNoWindow);
    return score;
  };
  ForRandomPositions(90, [&] {
    // A third bishop, a race of pawns and bishops beside rook pawns are judged one-sidedly.
    const Position& pos = root_tree.pos;
    for (const Side side : kSides) {
      if (TotalBishops(pos, side) > 2 || PieceUnits(pos, side) <= 3) return;
    }
    const int score = score_of_image(0, false);
    ASSERT_EQ(score_of_image(7, false), score) << FenPlacement(pos.board);
    ASSERT_EQ(score_of_image(56, true), score) << FenPlacement(pos.board);
  });
}

TEST_F(Evaluation, CostlyTermsAreSkippedJustOutsideTheirMargins) {
  SetUpFen("r3r1k1/ppqb1ppp/8/4p1NQ/8/2P5/PP3PPP/R3R1K1 b");
  const EvaluationTerms terms = EvaluateTerms(root_tree, wtm);
  const int full = -terms.total;
  const int without_mobility = full + terms.mobility;
  const int without_pieces = without_mobility + terms.knights + terms.bishops + terms.rooks +
                             terms.queens + terms.kings + terms.combined;
  constexpr int kPieceMargin = 340;
  constexpr int kMobilityMargin = 92;
  EXPECT_EQ(Score(without_pieces + kPieceMargin, kNoWindow), without_pieces);
  EXPECT_EQ(Score(without_pieces + kPieceMargin - 1, kNoWindow), without_mobility);
  EXPECT_EQ(Score(-kNoWindow, without_mobility - kMobilityMargin), without_mobility);
  EXPECT_EQ(Score(-kNoWindow, without_mobility - kMobilityMargin + 1), full);
}

TEST_F(Evaluation, CastlingIsJudgedAgainstTheRoot) {
  // Every shelter is equally poor, so the rights do not change the king's safety.
  SetUpFen("rnbqkbnr/pppppppp/8/8/PPPPPPPP/8/8/RNBQKBNR w KQ");
  for (const auto& [status, gain] : {std::pair{3, 0}, {2, -10}, {0, -40}, {-1, 20}}) {
    root_tree.ply_state[2] = root_tree.ply_state[1];
    root_tree.ply_state[2].castle[kWhite] = static_cast<int8_t>(status);
    EXPECT_EQ(Evaluate(root_tree, 2, kWhite, -kNoWindow, kNoWindow) - Score(), gain) << status;
  }
}

TEST_F(Evaluation, TrojanHorseIsFearedOnlyWhenAskedFor) {
  const int calm = ScoreOf("r1bqk2r/ppp2pp1/8/8/6p1/8/PPP2PP1/RNBQ1RK1 w");
  shared_data.trojan_check = true;
  shared_data.root_wtm = kWhite;
  EXPECT_EQ(Score(), calm - 600);
}

TEST_F(Evaluation, FadesToTheDrawScoreAndNeverChangesSign) {
  shared_data.root_draw_score = {-7, 7};
  const int fresh = ScoreOf("4k3/p7/8/8/8/8/P7/Q3K3 w");
  for (const auto& [count, score] :
       {std::pair{80, fresh}, {81, fresh + 7}, {100, fresh / 20 + 7}, {101, 7}, {150, 7}}) {
    root_tree.ply_state[1].fifty_move_count = static_cast<uint8_t>(count);
    EXPECT_EQ(Score(), score) << count;
  }
}

TEST_F(Evaluation, PawnlessPositionsIgnoreAVoidedPawnEntry) {
  shared_data.root_draw_score = {-7, 7};
  SetUpFen("4k3/8/8/8/8/8/8/R3K3 w");
  const int rook_term = EvaluateTerms(root_tree, wtm).rooks;
  ScoreOf("4k3/7p/8/8/8/8/PP6/4K3 w");
  root_tree.pawn_entry.key = 0;
  EXPECT_EQ(ScoreOf("4k3/8/8/8/8/8/8/N3K3 b"), -7);
  SetUpFen("4k3/8/8/8/8/8/8/R3K3 w");
  EXPECT_EQ(EvaluateTerms(root_tree, wtm).rooks, rook_term);
}

TEST_F(Evaluation, ExtremeWeightsNeverReachTheMateScores) {
  std::mt19937 random(1);
  for (int round = 0; round < 12; ++round) {
    for (const EvalTerm& term : eval_term_table) {
      for (int& value : term.values) {
        value = (round < 2 ? round : random() % 2) == 0 ? kMinWeight : kMaxWeight;
      }
    }
    WeightsChanged();
    ASSERT_LE(std::abs(ScoreOf("k7/p7/8/2RRRR2/2BBBB2/2QQQQ2/7P/7K b")), kMaxEvaluation);
    ForRandomPositions(3, [] {
      root_tree.ply_state[1] = root_tree.ply_state[0];
      root_tree.ply_state[1].fifty_move_count = 81;
      ASSERT_LE(std::abs(Score()), kMaxEvaluation);
    });
  }
}

TEST_F(Evaluation, BlackReadsAChangedRowMirrored) {
  const char* fen = "4k3/4p3/8/8/8/8/3PP3/4K3 b";
  const int before = ScoreOf(fen);
  eval_term_table[19].values[D2] += 9;
  eval_term_table[19].values[E2] += 50;
  WeightsChanged();
  EXPECT_EQ(ScoreOf(fen), before - 9);
}

}  // namespace
}  // namespace plovix::test
