// Input that reaches a running search. Lines that are sent together are read in one poll, and every
// search here is either endless or ended by its depth, so the speed of the machine decides nothing.
#include <chrono>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/engine.h"

namespace plovix::test {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

// An engine under an interface, with its general messages shown.
class Xboard : public testing::Test {
 protected:
  // The huge search time means that a search ends only by a command, a depth limit or a shorter
  // time set later.
  Xboard() { Exchange("xboard\nprotover 2\ndisplay general\nst 100000", {"search time set"}); }

  // Sends the lines, and reads as far as the last text expected.
  void Exchange(const std::string& lines, const std::vector<std::string>& expected,
                const std::vector<std::string>& forbidden = {}) {
    engine_.Send(lines);
    std::string output;
    // Forbidden texts are looked for only in what has been read up to the last expected text, so
    // that text must come late enough to cover the moment when a forbidden one could appear.
    for (const std::string& text : expected) output += engine_.WaitFor(text);
    ExpectOutput(output, {lines, expected, forbidden});
  }

  void PonderOnE5() {
    // The engine takes White after e4 and searches on the reply e5 before it is played. Waiting
    // for "time limit" makes sure that this search has begun.
    Exchange("force\ne4\nponder e5\npost\nplayother",
             {"Black(1): e5 [pondering]\nHint: e5\n", "time limit"});
  }

  // The statistics are printed only by a search that nothing has stopped.
  void FinishPonderingOnE5() {
    Exchange("sd 2\ndisplay stats\nforce\ne4\nponder e5\nplayother", {"[pondering]", "time="});
  }

  // Declared before the engine, so the directory is there first and outlives it.
  ScratchDirectory directory_;
  Engine engine_{directory_};
};

const std::string kAfterE4E5 = "setboard rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w";

TEST_F(Xboard, ThinkingAnswersWhatItCanAndMovesOnRequest) {
  // A ping sent during the engine's own search is answered only after the move, so all three pongs
  // follow it in the order sent. The table size and "tt" are refused at once, and "?" brings the
  // move.
  Exchange("go\nping 1\n.\nhash 1M\ntt\nwrong\nsavepos\nping 0\n\n?\nping 2",
           {"stat01: ", " 20\n", "command not legal now.\n", "command not legal now.\n",
            "unrecognized/illegal command: wrong\n", "/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq\n", "ok.\n",
            "move ", "pong 1\npong 0\npong 2\n"});
}

TEST_F(Xboard, RenumbersDuringASearchOnlyWhenGivenOneNumber) {
  Exchange("go\nmn\nmn 4 5\nmn 7\nping 1\n?",
           {"White(1): mn\nWhite(1): mn 4 5\nWhite(1): mn 7\nmove number set to 7\n", "\nmove ",
            "pong 1\n"},
           {"usage", "set to 4"});
}

TEST_F(Xboard, ForceAndNewStopThinkingWithoutAMove) {
  // The engine's search for Black is dropped without a move, so e5 is entered as Black's own and
  // gives the expected position.
  Exchange("e4\nping 1\nforce\nping 2\ne5\nsavepos", {"pong 1\n", "pong 2\n", kAfterE4E5},
           {"\nmove "});
  Exchange("go\nnew\nsavepos", {"tellicsnoalias", "/PPPPPPPP/RNBQKBNR w"}, {"\nmove "});
}

TEST_F(Xboard, ThreadsAndTablesChangeWithoutLosingTheMove) {
  Exchange("go\nping 1\nmt 2", {"max threads set to 2\n", "starting thread 1\n"},
           {"\nmove ", "pong"});
  // "adaptive" was sent first, but the new table sizes are reported only after the move and the
  // pong.
  Exchange("adaptive 1M 1M 1M 64K 64K\nlevel 40 5 0\n?",
           {"secondary time control\n", "\nmove ", "pong 1\n", "hash table memory"});
}

TEST_F(Xboard, PonderHitTurnsIntoTheOwnSearch) {
  PonderOnE5();
  // While pondering, "?" brings no move and a ping is answered at once. The predicted e5 is not
  // yet on the board that the commands see, so Black is still to move.
  Exchange("?\nping 1\nhint\nKe2\nsavepos",
           {"pong 1\n", "Hint: e5\n", "Illegal move: Ke2\n", "/pppppppp/8/8/4P3/", " b KQkq"},
           {"\nmove "});
  // e7e5 is recognized as the predicted e5. The running search becomes the engine's own: no new
  // "time limit" appears, and from now on the pong has to wait for the move.
  Exchange("e7e5\nping 2\nsavepos\n?",
           {"predicted move made.\nBlack(1): ping 2\n", kAfterE4E5, "\nmove "},
           {"time limit", "pong"});
  engine_.WaitFor("pong 2\n");
  EXPECT_THAT(directory_.Get("game.001"), ContainsRegex("^ +e4\n +e5\n +[^ ]+\n$"));
}

TEST_F(Xboard, PonderMissSearchesAfresh) {
  PonderOnE5();
  Exchange("c5\nsavepos\n?", {"time limit", "/pp1ppppp/8/2p5/4P3/", "\nmove "}, {"predicted"});
}

TEST_F(Xboard, ForceAfterAPonderHitKeepsThePredictedMove) {
  PonderOnE5();
  // One undo must lead back to the position after e4, so the predicted move was made exactly once.
  Exchange("e5\nforce\nsavepos\nundo\nsavepos",
           {"predicted move made.\n", kAfterE4E5, "/pppppppp/8/8/4P3/"}, {"\nmove "});
}

TEST_F(Xboard, RefusedCommandsRunOncePonderingHasStopped) {
  PonderOnE5();
  // Pondering starts again on the same move once the table has been resized.
  Exchange("hash 48K", {" 48K bytes.\n", "e5 [pondering]\n"});
  Exchange("sd 2\nnopost\ngo", {"\nmove "}, {"not legal"});
}

TEST_F(Xboard, FinishedPonderSearchIsUsedForItsMove) {
  FinishPonderingOnE5();
  // The result is already there, so the move comes without a second "time limit"; the clock
  // command in between does not discard it.
  Exchange("time 9000\ne5", {"\nmove "}, {"time limit", "pondering"});
}

TEST_F(Xboard, FinishedPonderSearchIsDroppedWithItsPosition) {
  FinishPonderingOnE5();
  // The same move, in a position where the reply must be another.
  Exchange("setboard 4k3/4p3/8/8/3P4/8/8/4K3 b\ne5", {"time limit", "\nmove dxe5\n"}, {"ERROR"});
}

TEST_F(Xboard, PuzzlesOutAMoveWhenItExpectsNone) {
  // With no move to expect, the engine first searches for one itself, here the pawn taking the
  // queen.
  Exchange("sd 2\nsetboard 4k3/8/8/4p3/3Q4/8/8/4K3 b",
           {"puzzling over a move to ponder.\n", "Black(1): exd4 [pondering]\n"});
}

TEST_F(Xboard, EndOfInputEndsPondering) {
  PonderOnE5();
  EXPECT_EQ(CountOf(engine_.Finish(), "\nmove "), 0);
}

TEST_F(Xboard, EndOfInputWaitsForTheOwnMove) {
  // Unlike pondering, a search for the engine's own move is finished after the input ends, so
  // exactly one move is printed.
  engine_.Send("st 0.5\ngo");
  EXPECT_EQ(CountOf(engine_.Finish(), "\nmove "), 1);
}

TEST_F(Xboard, QuitEndsASearchOnSeveralThreads) {
  // Waiting for thread 2 makes sure that "quit" meets several threads at work.
  Exchange("mt 3\ngo", {"starting thread 2\n"});
  engine_.Send("quit");
  EXPECT_EQ(CountOf(engine_.Finish(), "\nmove "), 0);
}

TEST_F(Xboard, BatchModeDoesNotPonder) {
  PonderOnE5();
  Exchange("batch on\nsd 2\ne5", {"\nmove "});
  EXPECT_EQ(CountOf(engine_.Finish(), "pondering"), 0);
}

TEST_F(Xboard, AnalysisFollowsMovesAndNeverPlays) {
  // Ke2 is illegal because Black is to move after Nf3. The lower-case "illegal move" is the answer
  // of the analysis; the capitalized one would come from outside it.
  Exchange("st 0.1\nanalyze\nping 1\n.\ne4\ne5\nanalyze\nNf3\nKe2\nxyz\nundo\nping 2\nsavepos",
           {"Analyze Mode", "pong 1\n", "stat01: ", "illegal move: Ke2\n", "illegal move: xyz\n",
            "pong 2\n", kAfterE4E5},
           {"\nmove ", "Illegal move"});
  Exchange("go\nforce\nexit\nping 3\n.", {"analyze complete.\npong 3\nstat01: 0 0 0 0 0\n"},
           {"\nmove ", "Analyze Mode"});
  Exchange("analyze", {"Analyze Mode"});
  EXPECT_THAT(engine_.Finish(), HasSubstr("analyze complete.\n"));
}

TEST(Analysis, GoesBackButNotBehindTheStart) {
  const std::string three_plies = "sd 2\nanalyze\ne4\ne5\nNf3\n";
  // After three plies Black(2) is to move. "back 2" leads to Black(1), "back 0" changes nothing,
  // "ba" goes back one ply to White(1), and "back 9" stops there. The second game starts with
  // Black to move and must return to that side.
  ExpectTranscripts({
      {three_plies + "back 2\ntimeleft 1 2\nback 0\nba\nback 9\nexit",
       {"Black(1): e5\n", "analyze.Black(2): back 2\n",
        "analyze.Black(1): timeleft 1 2\nanalyze.Black(1): back 0\n", "analyze.Black(1): ba\n",
        "analyze.White(1): back 9\n", "analyze.White(1): exit\nanalyze complete.\nWhite(1): "}},
      {"sd 2\nsetboard 4k3/8/8/8/8/8/4P3/4K3 b\nanalyze\nKd7\nback 5\nsavepos",
       {"analyze.Black(1): savepos\nsetboard 4k3/"}},
  });
}

TEST(Terminal, ReachesThinkingPonderingAndAnalysis) {
  const ScratchDirectory directory;
  Engine engine(directory, {.terminal = true});
  const auto exchange = [&](const std::string& line, const std::string& reply) {
    engine.Send(line);
    return engine.WaitFor(reply);
  };
  // Limiting the search to e4 fixes the engine's move, so the exact text with its bell and
  // highlighting can be expected below.
  exchange("st 100000\nsearch e4\nponder off\ngo", "time limit");
  EXPECT_THAT(exchange(".", "nodes:"), HasSubstr("time:"));
  exchange("time 40 120", "command not legal now.\n");
  exchange("?", "\033[7m\aWhite(1): e4 \033[0m\n");
  exchange("st 0.1\nponder e5\nponder on", "Black(1): e5 [pondering]\n");
  exchange("e5", "predicted move made.\n");
  engine.WaitFor("\aWhite(2): ");
  exchange("ponder a6", "Black(2): a6 [pondering]\n");
  exchange("ping 1", "pong 1\n");
  const std::string miss = exchange("h6", "\aWhite(3): ");
  // A wrong guess starts a new search, which "time limit" shows.
  EXPECT_THAT(miss, HasSubstr("time limit"));
  EXPECT_THAT(miss, Not(HasSubstr("predicted move made")));
  exchange("analyze", "Analyze Mode");
  exchange("back 2", "analyze.Black(3): NOTICE");
  exchange("d5", "analyze.Black(2): Black(2): d5\n");
  EXPECT_THAT(engine.Finish(), HasSubstr("analyze complete.\n"));
}

// Of all threads together, in clock ticks.
long ProcessorTime(pid_t pid) {
  // After the program name come the state and ten more fields, then user and system time.
  constexpr int kFieldsBeforeTimes = 11;
  const std::string status = FileContent("/proc/" + std::to_string(pid) + "/stat");
  // The name is in parentheses and may itself hold blanks or a closing one, so counting starts
  // after the last.
  std::istringstream fields(status.substr(status.rfind(')') + 1));
  std::string skipped;
  for (int field = 0; field < kFieldsBeforeTimes; ++field) fields >> skipped;
  long user = 0;
  long system = 0;
  fields >> user >> system;
  return user + system;
}

// The one test that has to let time pass. A busy machine can only make it miss a fault.
TEST_F(Xboard, WaitingTakesNoProcessorTime) {
  // With "smpnice 0" the extra threads are kept when idle, so a thread that waits by spinning
  // would show. The pong tells that the search is over before the first reading.
  Exchange("easy\nmt 3\nsmpnice 0\nsd 6\ngo\nping 1", {"\nmove ", "pong 1\n"});
  const long before = ProcessorTime(engine_.pid());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // At the usual 100 ticks a second, one spinning thread would use about 50 in this half second.
  EXPECT_LE(ProcessorTime(engine_.pid()) - before, 3);
}

}  // namespace
}  // namespace plovix::test
