/*
 * Takes moves and positions through their text forms and back. The move tests write a move with
 * OutputMove, read text with InputMove and compare the two, over random positions as well as
 * chosen ones; the FEN tests do the same for whole positions and pin the exact wording of
 * refusals. All of them work on the global root_tree and wtm, which the setup helpers change, so a
 * position has to be set up before any text is read against it.
 */
#include <unistd.h>

#include <gmock/gmock.h>

#include "plovix/game_state.h"
#include "position/bitboards.h"
#include "position/move_text.h"
#include "position/movegen.h"
#include "position/setboard.h"
#include "position/validate.h"
#include "support/positions.h"
#include "support/scratch.h"

namespace plovix::test {
namespace {

using testing::HasSubstr;

// The move as we would write it, or the complaint.
std::string Reading(const std::string& text) {
  // Stays kNoMove if the text is refused, and then the captured output is the result. A refusal
  // that prints nothing therefore reads as an empty string.
  MoveWord move = kNoMove;
  const std::string complaint =
      OutputOf([&] { move = InputMove(root_tree, text, 0, wtm, Report::kErrors); });
  return move == kNoMove ? complaint : OutputMove(root_tree, move, 0, wtm);
}

TEST(MoveText, EveryMoveReadsBackInBothForms) {
  ForRandomPositions(9, [] {
    for (const MoveWord move : GenerateLegalMoves(root_tree, 0, wtm)) {
      // With false last, the global long_output is left on the short form, which the tests of
      // exact move text rely on.
      for (const bool form : {true, false}) {
        long_output = form;
        const std::string text = OutputMove(root_tree, move, 0, wtm);
        ASSERT_EQ(InputMove(root_tree, text, 0, wtm, Report::kSilent), move) << text;
      }
    }
  });
}

// The knight cases show how the origin is chosen. Knights on b1 and f3 differ by file, so Nbd2 is
// enough; b1 and b3 share a file, so the rank is given, N1d2; with a third knight on f1 neither
// alone will do, and Nb1d2 names both. In the bishop cases a small b means the pawn if bxc3 is
// possible, but bb5 is still the bishop's move when there is no pawn.
TEST(MoveText, ReadsTolerantlyAndWritesTheShortestForm) {
  const std::string start(kStartFen);
  const struct {
    std::string fen;
    const char* texts;
    const char* move;
  } cases[] = {
      {start, "e4 e2e4 e2-e4 Pe4 pe4 e4!? e2e4+ e2e4#", "e4"},
      {start, "Nf3 nf3 Ngf3 N1f3 Ng1-f3 g1f3", "Nf3"},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w", "b1d2 Nbd2 N1d2", "Nbd2"},
      {"4k3/8/8/8/8/1N6/8/1N2K3 w", "b1d2", "N1d2"},
      {"4k3/8/8/8/8/1N6/8/1N2KN2 w", "b1d2", "Nb1d2"},
      {"4k3/4r3/8/8/8/8/4N3/1N2K3 w", "b1c3", "Nc3"},  // the other knight is pinned
      {"8/4P3/8/8/8/k7/8/4K3 w", "e8=Q e8Q e8q e7e8q e7e8=Q", "e8=Q"},
      {"7k/8/8/8/8/2p5/1P1B4/4K3 w", "bxc3 b2xc3 bc3", "bxc3"},
      {"7k/8/8/8/8/2p5/1P1B4/4K3 w", "Bxc3 Bxc3+", "Bxc3+"},
      {"7k/8/8/8/8/8/8/4KB2 w", "bb5", "Bb5"},
      {"5k2/8/8/8/8/8/8/4K2R w K", "O-O o-o 0-0+ e1g1 O-O#", "O-O+"},
      {"7k/8/6K1/8/8/8/8/R7 w", "Ra8 Ra8+ Ra8#", "Ra8#"},
  };
  // Each spelling in the list is read on its own and must come out as the one expected form.
  for (const auto& [fen, texts, move] : cases) {
    SetUpFen(fen);
    for (const std::string& text : ReadParse(texts)) EXPECT_EQ(Reading(text), move) << text;
  }
  EXPECT_EQ(OutputMove(root_tree, kNoMove, 0, wtm), "null");
}

TEST(MoveText, RefusesWhatIsNotExactlyOneLegalMove) {
  SetUpFen("8/4P3/8/8/8/k6P/8/5K1R w");
  // Without a promotion piece e8 fits several moves and is called ambiguous, while the full
  // coordinates e7e8 are simply illegal.
  EXPECT_EQ(Reading("e8"), "Illegal move (ambiguous): e8\n");
  EXPECT_EQ(Reading("e7e8"), "Illegal move: e7e8\n");
  EXPECT_EQ(Reading("h3h4z"), "Illegal move: h3h4z\n");
  // The pawn can go to h4 but gives no check there. The complaint quotes the text without its "!"
  // yet with its "+".
  EXPECT_EQ(Reading("h4+!"), "Illegal move: h4+\n");
  EXPECT_EQ(Reading("h2-h4"), "Illegal move: h2-h4\n");
  EXPECT_EQ(Reading("O-O"), "Illegal move: O-O\n");
  EXPECT_EQ(Reading("Rzh2"), "Illegal move (unrecognizable): Rzh2\n");
  EXPECT_EQ(Reading("hello"), "Illegal move (unrecognizable): hello\n");
  // Nothing is left once the marks are gone, so there is neither a move nor a complaint.
  EXPECT_EQ(Reading("!?"), "");
  EXPECT_THAT(Reading(std::string(5000, 'h')), HasSubstr("unrecognizable"));
}

// Every way of writing the move with some of its parts left out: piece, from-square, capture mark,
// to-square, promotion.
std::vector<std::string> Spellings(MoveWord move) {
  const std::string from = SquareName(From(move));
  const std::string to = SquareName(To(move));
  const std::string piece(1, san_piece_letters[Mover(move)]);
  // Also built when there is no promotion, but used below only when there is one.
  const std::string promotion(1, san_piece_letters[Promotion(move)]);
  // The castling forms go in for every move, not just for castling; those that do not read as the
  // move are passed over by the caller. A quiet knight move yields 5 + 4 * 2 * 4 = 37 texts, a
  // promotion 5 + 2 * 4 * 2 * 4 * 3 = 197.
  std::vector<std::string> texts = {"O-O", "o-o", "0-0", "O-O-O", "0-0-0+"};
  for (const std::string& mover :
       Mover(move) == kPawn ? std::vector<std::string>{"", "P"} : std::vector<std::string>{piece}) {
    for (const std::string& origin : {std::string(), from.substr(0, 1), from.substr(1), from}) {
      for (const char* capture : {"", "x"}) {
        for (const std::string& target : {std::string(), to.substr(0, 1), to.substr(1), to}) {
          for (const std::string& promoted :
               Promotion(move) == kNoPiece
                   ? std::vector<std::string>{""}
                   : std::vector<std::string>{"", promotion, "=" + promotion}) {
            texts.push_back(mover + origin + capture + target + promoted);
          }
        }
      }
    }
  }
  return texts;
}

// What the parser takes as a move somewhere is a move to those who read games, even when it names
// no square, such as "ed" or "Nd".
TEST(MoveText, KnowsTheFormOfEveryMoveItReads) {
  ForRandomPositions(3, [] {
    for (const MoveWord move : GenerateLegalMoves(root_tree, 0, wtm)) {
      for (const std::string& text : Spellings(move)) {
        // Many spellings are ambiguous or name another move. Only those that the parser resolves
        // to this very move say anything about IsMoveForm.
        if (InputMove(root_tree, text, 0, wtm, Report::kSilent) != move) continue;
        ASSERT_TRUE(IsMoveForm(text) && IsMoveForm(text + "!?")) << text;
      }
    }
  });
  for (const char* text : {"", "!?", "TN", "RR", "D", "Z0", "e.p.", "ep", "Qq", "K", "Nzf3"}) {
    EXPECT_FALSE(IsMoveForm(text)) << text;
  }
}

TEST(Fen, WhatIsWrittenReadsBackAsTheSamePosition) {
  ForRandomPositions(12, [] {
    const std::string fen = FenText(RootSetup(), 1);
    const auto read = ParseFen(ReadParse(fen), Report::kErrors);
    ASSERT_TRUE(read && read->pos == root_tree.pos && read->to_move == wtm) << fen;
  });
}

TEST(Fen, DropsAnEnPassantSquareThatNoPawnCanUse) {
  // Black has no pawn on d4 or f4 to take on e3, so the square is given up and the field reads 0.
  SetUpFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
  EXPECT_EQ(root_tree.ply_state[0].enpassant, 0);
}

TEST(Fen, RefusesBadPositionsAndSaysWhy) {
  // One message serves three faults: a1 is on the wrong rank, a knight stands on d6 itself, or a
  // knight stands on d7, where the captured pawn must have come from.
  const char* bad_square = "enpassant status is bad (must be on 3rd/6th rank only.\n";
  const char* bad_right = "ERROR-- castling status does not match board position\n";
  const std::pair<const char*, const char*> cases[] = {
      {"4k4/8/8/8/8/8/8/4K3 w", "more than 8 squares on one rank\n"},
      {"4k3/8/8/8/8/8/8/4K3", "side to move is bad\n"},
      {"4k3/8/8/8/8/8/8/4K3 w x", "castling status is bad.\n"},
      {"4k3/8/8/8/8/8/8/4K3 w - e", "enpassant status is bad.\n"},
      {"4k3/8/8/8/8/8/8/4K3 w - a1", bad_square},
      {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6", bad_square},
      {"4k3/3n4/8/3pP3/8/8/8/4K3 w - d6", bad_square},
      {"4k3/8/8/8/8/8/8/R3K3 w KQ", bad_right},
      {"4k3/8/8/8/8/8/8/3K3R w K", bad_right},
      {"4k3/8/8/8/8/8/8/8 w", "illegal position, no white king\n"},
      {"k3k3/8/8/8/8/8/8/4K3 w", "illegal position, too many black kings\n"},
      {"7k/8/8/8/8/8/NNNNNNN1/NNNNK3 w", "illegal position, too many white knights\n"},
      {"p3k3/8/8/8/8/8/8/4K3 w", "illegal position, black pawns on first/eighth rank(s)\n"},
      {"4k3/8/8/8/8/8/4R3/4K3 w", "ERROR side not on move is in check!\n"},
  };
  for (const auto& [fen, reason] : cases) {
    const Words words = ReadParse(fen);
    // The complaint quotes only the first word, the piece placement, even when a later field is at
    // fault.
    EXPECT_EQ(OutputOf([&] { SetBoard(words); }),
              reason + ("bad string = \"" + words[0]) +
                  "\"\nIllegal position, using normal initial chess position\n");
    // A refused position leaves the normal starting position on the board, not the one that was
    // there before.
    EXPECT_TRUE(root_tree.pos == StartPosition().pos);
  }
}

TEST(ValidatePositionDeathTest, NamesEveryFieldThatDisagrees) {
  // Only this one bitboard is emptied. The board array and the stored counts still include the
  // queen, and it is this disagreement that must be reported.
  root_tree.pos.bitboards[kWhite][kQueen] = 0;
  const auto validate = [] {
    // EXPECT_EXIT matches its pattern against standard error alone, so the child sends its
    // standard output there too.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    ValidatePosition(root_tree, 0, kNoMove, "test");
  };
  // The pattern asks for the complaints in this order. The dots around "white" and "3" stand for
  // the brackets, which would have a meaning of their own in a regular expression.
  EXPECT_EXIT(validate(), testing::ExitedWithCode(1),
              "white occupied squares is bad.*bishops_queens.*rooks_queens.*"
              "material_evaluation is wrong, good=-970, bad=0.*white_pieces is wrong, good=22.*"
              "TotalQueens.white..*w_queen/board.3. don't agree.*called from test, ply=0");
}

}  // namespace
}  // namespace plovix::test
