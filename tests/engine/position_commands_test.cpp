/*
 * Changes the board by other means than playing moves, such as mirroring, loading, renumbering and
 * editing, and reads the result back, mostly through "savepos". Many inputs are wrong on purpose,
 * and then the position printed afterwards must be the one that stood before. Tests that need
 * files put them in a scratch directory first and run the engine there.
 */
#include <gtest/gtest.h>

#include "support/engine.h"

namespace plovix::test {
namespace {

constexpr const char* kStart = "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq\n";

TEST(Mirror, TakesCastlingAndEnPassantAlong) {
  // "flip" swaps the ranks and the colours, so White's right K becomes Black's k, q becomes Q, and
  // b6 becomes b3; a second "flip" must restore the first position. "flop" swaps the files, so b6
  // becomes g6 and the kings land on the d-file, where no castling right can remain. The captures
  // show that the en passant square is live and not just printed.
  const std::string set_up = "xboard\nforce\nsetboard r3k3/8/8/1pP5/8/8/8/4K2R w Kq b6\n";
  ExpectTranscripts({
      {set_up + "flip\nsavepos\ncxb3\nundo\nundo\nflip\nsavepos",
       {"4k2r/8/8/8/1Pp5/8/8/R3K3 b Qk b3\n", "r3k3/8/8/1pP5/8/8/8/4K2R w Kq b6\n"},
       {"llegal", "ERROR"}},
      {set_up + "flop\nsavepos\nfxg6\nsavepos",
       {"3k3r/8/8/5Pp1/8/8/8/R2K4 w  - g6\n", "3k3r/8/6P1/8/8/8/8/R2K4 b  -\n"}},
  });
}

TEST(SetUp, FetchesPositions) {
  const ScratchDirectory directory;
  // "two" has to match inside a title line and not in the comment "# two". The faulty "setboard x"
  // and the "sd 1" after the title must not be run, and the line ends are carriage return and
  // newline.
  directory.Put("set/studies",
                "title one\r\nsetboard 4k3/8/8/8/8/8/8/R3K3 w\r\n# two\r\nsetboard x\r\n"
                "title number two\r\nsd 1\r\nsetboard 4k3/8/8/8/8/8/8/Q3K3 b\r\n");
  for (const Transcript& transcript : std::vector<Transcript>{
           {"load set/studies two\nsavepos", {"4k3/8/8/8/8/8/8/Q3K3 b"}, {"depth", "bad string"}},
           {"load set/studies three\nload x y\nload x\nsavepos",
            {"file does not exist.\n", "usage:  input <filename> title\n", kStart}},
           {"wild 3\nwild\nwild 7\nsavepos",
            {"sorry, only wild7", "usage:  wild <value>\n", "4k3/5ppp/8/8/8/8/PPP5/3K4 w  -\n"}},
           {"wild 7\nsavepos kept\nnew\ninput kept\nsavepos", {"PPP5/3K4 w"}},
       }) {
    ExpectOutput(RunEngine(directory, transcript.input), transcript);
  }
}

TEST(MoveNumbers, OutsideTheGameDoNoHarm) {
  const std::string game = "xboard\nforce\ne4\ne5\nNf3\n";
  const std::string after_game = "4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq\n";
  ExpectTranscripts({
      {game + "reset 1\nsavepos\nreset 2\nsavepos", {"4P3/8/PPPP1PPP/RNBQKBNR b", after_game}},
      {game + "reset 99999999999\nsavepos", {"ERROR!  move", after_game}},
      {game + "reset -5\nreset 0\nmn -3\nsavepos", {after_game}},
      {game + "mn 99999999999\nNc6\nundo\nsavepos\nreset 1\nsavepos", {after_game, kStart}},
  });
}

// A number below 1 names no move. The board, the move number and the game's record and file stay in
// step, and taking back at the start still does nothing.
TEST(MoveNumbers, BelowOneAreRefusedByReset) {
  const ScratchDirectory directory;
  const std::string usage = "usage:  reset <movenumber>\n";
  // After Nc3 it is Black's turn, so "reset 1" goes to Black's first move, with e4 on the board.
  // The first "undo" takes e4 back; the second and the "remove" find nothing left.
  ExpectOutput(RunEngine(directory,
                         "xboard\nforce\ne4\nd5\nreset 0\nreset -3\nreset x\nNc3\nhistory\n"
                         "reset 1\nsavepos\nundo\nundo\nremove\nsavepos"),
               {"",
                {usage + usage + usage +
                     "    white       black\n  1  e4          d5        \n"
                     "  2  Nc3         ...\n",
                 "pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq\n", kStart},
                {"ERROR"}});
  // The file still holds the three plies, although the board has gone back to the start.
  EXPECT_EQ(directory.Get("game.001"), "       e4\n       d5\n      Nc3\n");
}

TEST(Perft, CountsAndChecksItsDepth) {
  ExpectTranscripts(
      {{"perft 4\nperft 0\nperft 64\nperft",
        {"total moves=197281  time=", "usage:  perft <maxply>\nWhite(1): usage:  perft <maxply>\n",
         "usage:  perftest <depth>\n"}}});
}

TEST(Score, ShowsWhitesViewOfThisPositionAlone) {
  // The second position has no pawns, so a passed pawn score other than 0.00 would be left over
  // from the first. Black is to move in the first, yet White's extra pawn counts as plus 1.00.
  ExpectTranscripts({
      {"setboard 4k3/8/8/P7/8/8/8/4K3 b\nscore\nsetboard 4k3/8/8/8/8/8/8/1N2K3 w\nscore",
       {"note: scores are for the white side\nmaterial evaluation.................   1.00\n",
        "passed pawn evaluation..............   1.", "total evaluation....................   ",
        "passed pawn evaluation..............   0.00 (0.00)\n"
        "passed pawn race evaluation.........   0.00\n"}},
  });
}

TEST(Edit, BuildsThePositionAndItsCastlingRights) {
  // "#" empties the board, "c" and "white" choose the colour, and "xd1" removes the queen again.
  // Castling rights come from where the pieces stand: Ra1, Ke1 and Rh1 give KQ, Ke8 and Rh8 give
  // k. In the game after a3 it stays Black's turn, so the saved game begins with "1... Kd7".
  // Refused entries leave the board and its rights as they were.
  ExpectTranscripts({
      {"edit\n#\nRa1\nke1\nRh1\ne2\nQd1\nxd1\nc\nKe8\nRh8\nwhite\npa2\n.\nsavepos",
       {"edit(white): ", "edit(black): ", "4k2r/8/8/8/8/8/P3P3/R3K2R w KQk\n"}},
      {"xboard\nforce\na3\nedit\n#\nKe1\nc\nKe8\nend\nKd7\nsavegame",
       {"[FEN \"4k3/8/8/8/8/8/8/4K3 b - - 0 1\"]", "1... Kd7 *"},
       {"edit("}},
      {"edit\nBb1\nNc1\n.\nsavepos", {"RBNQKBNR w  -\n"}},
      {"edit\nKi1\nQz9\nz9\nQueen\nZe4\n.\nsavepos",
       {"unrecognized square Ki1\n", "unrecognized square Qz9\n", "unrecognized square z9\n",
        "unrecognized piece Queen\n", kStart},
       {"Ze4"}},
      {"edit\nKe4\n.\nsavepos",
       {"too many white kings", "Illegal position, using normal initial chess position\n", kStart}},
  });
}

TEST(Edit, ThatIsNeverFinishedLeavesTheGame) {
  const ScratchDirectory directory;
  directory.Put("half", "edit\n#\nKe1\n");
  ExpectOutput(RunEngine(directory, "xboard\nforce\ne4\ninput half\ne5\nsavegame"),
               {"", {"\n\n1. e4 e5 *"}});
}

TEST(EvaluationTest, ReportsOnlyWhatIsAsymmetric) {
  const ScratchDirectory directory;
  directory.Put("set/fens",
                "r3k2r/p1ppqpb1/bn2pnp1/3PN3/Pp2P3/2N2Q1p/1PPBBPPP/R3K2R b KQkq a3 id busy;\n"
                "4k3/8/8/8/8/8/8/4K3 w\nend\n4k3/8/8/8/8/8/8/3QK3 w\n");
  const std::string even = RunEngine(directory, "sd 2\ngo\nevtest set/fens\nevtest none");
  // Two positions stand before "end", so the third must not be scored.
  EXPECT_EQ(CountOf(even, "score="), 2) << even;
  ExpectOutput(even, {"", {"file none does not exist.\n"}, {"FEN = "}});

  // The 64 values run from 0 to 63, so no square has the same value as its mirror image. A
  // position with knights then scores differently when flipped, which is what brings out the
  // report.
  std::string lopsided_knights = "evaluation 32";
  for (int square = 0; square < 64; ++square) lopsided_knights += " " + std::to_string(square);
  ExpectOutput(RunEngine(directory, lopsided_knights + "\nevtest set/fens"),
               {"", {"FEN = r3k2r/", "8  |<R>|", "id=busy  wtm=0  score=", " (flip)  "}});
}

}  // namespace
}  // namespace plovix::test
