/*
 * Checks move generation, making and unmaking moves, check detection and exchange values, partly
 * against fixed results and partly against a slower second way to the same answer. The tests work
 * on the global root_tree, with wtm as the side to move. SetUpFen, Play and ForRandomPositions
 * change that state, and helpers such as MovesInOrder and Evasions answer for whatever position
 * was set last, at ply 0.
 */
#include "position/movegen.h"

#include <set>
#include <vector>

#include <gmock/gmock.h>

#include "plovix/game_state.h"
#include "position/checks.h"
#include "position/make.h"
#include "position/perft.h"
#include "position/setboard.h"
#include "position/swap.h"
#include "position/valid_move.h"
#include "position/validate.h"
#include "support/positions.h"

namespace plovix::test {
namespace {

std::string MovesInOrder() {
  std::string text;
  for (const MoveWord move : GenerateMoves(root_tree, 0, wtm)) {
    text += OutputSan(root_tree, move, 0, wtm) + " ";
  }
  return text;
}

// Counts the leaves of the full move tree. A single move too many or too few changes the total,
// though the total does not tell which move it was.
TEST(Perft, GivesThePublishedCounts) {
  const struct {
    std::string fen;
    int depth;
    uint64_t leaves;
  } cases[] = {
      {std::string(kStartFen), 5, 4865609},
      {kBusyMiddlegame, 4, 4085603},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 6, 11030083},
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", 4, 422333},
      {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", 4, 2103487},
      {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -", 4, 3894594},
  };
  for (const auto& [fen, depth, leaves] : cases) {
    SetUpFen(fen);
    EXPECT_EQ(OptionPerft(root_tree, depth, wtm), leaves) << fen;
  }
}

TEST(Generators, WriteMovesInTheOrderThatTheSearchReliesOn) {
  // No position is set up first, so the test needs root_tree to hold the initial position when it
  // begins. Knights come before pawns and double steps before single ones; White's pawns run from
  // the h-file to the a-file, and Black's the other way.
  EXPECT_EQ(MovesInOrder(), "Nh3 Nf3 Nc3 Na3 h4 g4 f4 e4 d4 c4 b4 a4 h3 g3 f3 e3 d3 c3 b3 a3 ");
  Play("a3");
  EXPECT_EQ(MovesInOrder(), "Na6 Nc6 Nf6 Nh6 a5 b5 c5 d5 e5 f5 g5 h5 a6 b6 c6 d6 e6 f6 g6 h6 ");
  // Queen promotions come before the king's moves and the lesser promotions after them, capturing
  // or not.
  SetUpFen("r7/1P4P1/8/4k3/8/8/8/7K w");
  EXPECT_EQ(MovesInOrder(),
            "b8=Q+ g8=Q bxa8=Q Kh2 Kg2 Kg1 g8=R g8=B g8=N b8=R b8=B+ b8=N bxa8=R bxa8=B bxa8=N ");
}

// The side is a template argument, so wtm has to pick between two calls. The generator returns the
// end of what it wrote, and the buffer must have room for kMaxMoves. The side to move must be in
// check.
std::vector<MoveWord> Evasions() {
  MoveWord evasions[kMaxMoves];
  MoveWord* end = wtm == kWhite ? GenerateCheckEvasions<kWhite>(root_tree, 0, evasions)
                                : GenerateCheckEvasions<kBlack>(root_tree, 0, evasions);
  return {evasions, end};
}

TEST(Generators, WriteEvasionsKingFirstAndThenTheMenInTheirOrder) {
  // The bishop on a5 checks along b4, c3 and d2. So the king keeps off d2, and the other men
  // either step onto that line or take the bishop.
  SetUpFen("7k/8/8/b7/8/8/1PP5/RN2K3 w");
  std::string text;
  for (const MoveWord move : Evasions()) text += OutputSan(root_tree, move, 0, wtm) + " ";
  EXPECT_EQ(text, "Kf2 Ke2 Kf1 Kd1 Nc3 Nd2 Rxa5 b4 c3 ");
  // Taking the king shows that the move before was illegal, as it does among the captures.
  SetUpFen("4k3/8/8/8/8/5n2/8/R3K3 w");
  // A king that stands in check with the other side to move cannot arise in legal play, so the
  // rook is moved to a8 by hand, where it attacks e8.
  std::swap(root_tree.pos.board[A1], root_tree.pos.board[A8]);
  // The swap changed the board array alone; the bitboards have to be rebuilt from it before moves
  // are generated.
  SetChessBitBoards(root_tree.pos, root_tree.ply_state[0]);
  EXPECT_THAT(Evasions(), testing::Contains(EncodeMove(A8, E8, kRook, kKing)));
}

TEST(Generators, EvasionsAreTheLegalRepliesToACheck) {
  ForRandomPositions(300, [] {
    if (!InCheck(root_tree.pos, wtm)) return;
    const std::vector<MoveWord> evasions = Evasions();
    const MoveList legal = GenerateLegalMoves(root_tree, 0, wtm);
    // Multisets, so that an evasion written twice fails as well as one left out.
    EXPECT_EQ(std::multiset(evasions.begin(), evasions.end()),
              std::multiset(legal.begin(), legal.end()))
        << FenText(RootSetup(), 1);
  });
}

// One CheckMap is built for the position and then asked about each of its moves, and its answers
// are compared with those of IsLegal and GivesCheck.
template <Side side>
void ExpectChecksForeseen() {
  const CheckMap<side> checks(root_tree.pos, root_tree.ply_state[0]);
  for (const MoveWord move : GenerateMoves(root_tree, 0, side)) {
    const bool legal = IsLegal(root_tree, 0, side, move);
    // The map's word on legality is tested just where the side is not in check already, and its
    // word on giving check just for legal moves.
    EXPECT_TRUE(InCheck(root_tree.pos, side) || checks.IsLegal(root_tree, 0, move) == legal);
    EXPECT_TRUE(!legal ||
                checks.GivesCheck(root_tree, 0, move) == GivesCheck(root_tree, 0, side, move));
  }
}

TEST(CheckMap, ForeseesWhatMakingTheMoveShows) {
  ForRandomPositions(
      60, [] { wtm == kWhite ? ExpectChecksForeseen<kWhite>() : ExpectChecksForeseen<kBlack>(); });
}

TEST(MakeMove, KeepsEveryFieldTrueAndUnmakingRestoresThem) {
  ForRandomPositions(12, [] {
    const Position before = root_tree.pos;
    // The repetition indexes lie outside pos, so they are saved and compared separately.
    const BySide<int> keys_before = root_tree.repetition_index;
    for (const MoveWord move : GenerateMoves(root_tree, 0, wtm)) {
      MakeMove(root_tree, 0, move, wtm);
      ValidatePosition(root_tree, 1, move, "test");
      UnmakeMove(root_tree, 0, wtm);
      ASSERT_TRUE(root_tree.pos == before) << FenText(RootSetup(), 1);
      ASSERT_EQ(root_tree.repetition_index, keys_before);
    }
  });
}

TEST(MakeMove, CastlingInASearchRecordsItsPly) {
  SetUpFen(kBusyMiddlegame);
  // The move is made at ply 3, which takes its state from ply_state[3] and writes ply_state[4], so
  // the root's state is copied there first.
  root_tree.ply_state[3] = root_tree.ply_state[0];
  MakeMove(root_tree, 3, MoveOf("O-O"), kWhite);
  // White's entry is the second and becomes minus the ply of castling, here -3; Black's rights
  // stay.
  EXPECT_EQ(root_tree.ply_state[4].castle, (BySide<int8_t>{kBothCastlingRights, -3}));
}

TEST(MakeMove, AnEndlessGameKeepsItsNewestKeys) {
  const uint64_t start = root_tree.pos.hash_key;
  // 250 rounds are 1000 moves, 500 a side, all reversible, so both the fifty-move count and the
  // key list run into their limits.
  for (int round = 0; round < 250; ++round) Play("Nf3 Nf6 Ng1 Ng8");
  EXPECT_EQ(root_tree.ply_state[0].fifty_move_count, kMaxFiftyMoveCount);
  ASSERT_EQ(root_tree.repetition_index[kWhite], kMaxGameKeys);
  // The start position fills every second place in White's list, so a list shifted wrongly by one
  // entry would hold the other position here.
  EXPECT_EQ(root_tree.repetition_list[kWhite][kMaxGameKeys - 2], start);
  Play("e4");
  // A pawn move cannot be undone, so no older position can come back and both lists start afresh.
  EXPECT_EQ(root_tree.repetition_index, (BySide<int>{0, 0}));
}

TEST(ValidMove, AcceptsAMoveFromAnywhereOnlyWhereTheGeneratorsWriteIt) {
  std::set<MoveWord> seen;
  ForRandomPositions(60, [&] {
    const MoveList moves = GenerateMoves(root_tree, 0, wtm);
    seen.insert(moves.begin(), moves.end());
  });
  const std::vector<MoveWord> words(seen.begin(), seen.end());
  ForRandomPositions(6, [&] {
    const MoveList moves = GenerateMoves(root_tree, 0, wtm);
    std::set<MoveWord> accepted;
    // The words come from many other positions. The two sets can be equal only if the words
    // include all moves of this position, so the second, shorter run must go through positions
    // that the first has seen.
    for (const MoveWord move : words) {
      if (ValidMove(root_tree, 0, wtm, move)) accepted.insert(move);
    }
    EXPECT_EQ(accepted, std::set(moves.begin(), moves.end())) << FenText(RootSetup(), 1);
    EXPECT_FALSE(ValidMove(root_tree, 0, wtm, kNoMove));
  });
}

// The exchange as a list of gains folded from its end, one capture at a time.
int ExchangeByGainList(const Position& pos, MoveWord move, Side side) {
  const Square to = To(move);
  Bitboard occupied = Occupied(pos);
  Bitboard attackers = AttacksTo(pos, to, occupied);
  // Adds the sliders that stood behind a man that has left. A pawn may open a file just with the
  // first move, the one that can be a straight step: d4-d5 uncovers a rook on d1, while later
  // pawns capture along a diagonal. The last line strikes out the men already used.
  const auto uncover = [&](Piece piece, bool lines) {
    if (piece == kPawn || piece == kBishop || piece == kQueen) {
      attackers |= BishopAttacks(to, occupied) & pos.bishops_queens;
    }
    if ((lines && piece == kPawn) || piece == kRook || piece == kQueen) {
      attackers |= RookAttacks(to, occupied) & pos.rooks_queens;
    }
    attackers &= occupied;
  };
  // Adding kKing turns the signed board code into an index from 0.
  std::vector<int> gains = {swap_values[pos.board[to] + kKing]};
  int on_square = move_order_values[Mover(move)];
  occupied ^= SquareBit(From(move));
  uncover(Mover(move), true);
  for (Side turn = Enemy(side); attackers != 0; turn = Enemy(turn)) {
    // kPieces must run from cheapest to dearest for this to find the least valuable attacker.
    const auto cheapest = std::ranges::find_if(
        kPieces, [&](Piece piece) { return (attackers & pos.bitboards[turn][piece]) != 0; });
    // The attackers left may all belong to the other side, which ends the exchange.
    if (cheapest == kPieces.end()) break;
    occupied ^= SquareBit(LSB(attackers & pos.bitboards[turn][*cheapest]));
    uncover(*cheapest, false);
    gains.push_back(on_square - gains.back());
    on_square = move_order_values[*cheapest];
  }
  // Going back from the end, each side takes the better of stopping and capturing on. Queen takes
  // a pawn defended by a pawn: the gains are 100 and 900 - 100 = 800, so the first becomes
  // -max(-100, 800) = -800.
  for (size_t k = gains.size() - 1; k > 0; --k) gains[k - 1] = -std::max(-gains[k - 1], gains[k]);
  return gains[0];
}

TEST(Swap, AgreesWithTheGainListOverRandomGames) {
  ForRandomPositions(30, [] {
    for (const MoveWord move : GenerateMoves(root_tree, 0, wtm)) {
      const int gain = ExchangeByGainList(root_tree.pos, move, wtm);
      const int swap =
          wtm == kWhite ? Swap<kWhite>(root_tree.pos, move) : Swap<kBlack>(root_tree.pos, move);
      // The third argument is a floor: the result is the gain or the floor, whichever is greater.
      const int floored = wtm == kWhite ? Swap<kWhite>(root_tree.pos, move, 0)
                                        : Swap<kBlack>(root_tree.pos, move, 0);
      ASSERT_EQ(swap, gain) << FenText(RootSetup(), 1) << " " << OutputSan(root_tree, move, 0, wtm);
      ASSERT_EQ(floored, std::max(gain, 0)) << FenText(RootSetup(), 1);
    }
  });
}

TEST(Swap, PlaysOutTheExchange) {
  const struct {
    const char* fen;
    Square from, to;
    int gain;
  } cases[] = {
      {"4k3/8/8/3n4/4P3/8/8/4K3 w", E4, D5, 300},
      {"4k3/8/2p5/3p4/8/8/3Q4/4K3 w", D2, D5, -800},
      {"3r2k1/3r4/8/8/8/8/3R4/3RK3 w", D2, D7, 500},
      {"3rk3/3r4/8/3p4/8/8/3R4/3RK3 w", D2, D5, -400},
      {"4k3/8/2p5/8/3P4/8/8/4K3 w", D4, D5, -100},
      {"4k3/8/2p5/8/3P4/8/8/3RK3 w", D4, D5, 0},     // the step uncovers the rook
      {"8/8/4k3/3p4/8/8/3R2B1/4K3 w", D2, D5, 100},  // the king cannot take a defended rook
  };
  for (const auto& [fen, from, to, gain] : cases) {
    SetUpFen(fen);
    const Board& board = root_tree.pos.board;
    const MoveWord move = EncodeMove(from, to, PieceOfCode(board[from]), PieceOfCode(board[to]));
    EXPECT_EQ(Swap<kWhite>(root_tree.pos, move), gain) << fen;
    // With a floor of -1, a gain of -800 must come back as -1, while 0 and 500 come back
    // unchanged.
    EXPECT_EQ(Swap<kWhite>(root_tree.pos, move, -1), std::max(gain, -1)) << fen;
  }
}

}  // namespace
}  // namespace plovix::test
