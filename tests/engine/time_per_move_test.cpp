// A fixed time per move as an interface keeps it: the interface counts from the line that gives the
// engine its turn and flags the engine as soon as the time passes without a move. So these tests
// time the move at the pipe, as the interface does, while the other tests keep the machine busy.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/engine.h"

namespace plovix::test {
namespace {

using Seconds = std::chrono::duration<double>;

// Middle games, in which no search ends before its time.
const std::vector<std::string> kPositions = {
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
    "2r3k1/pp3ppp/2n1b3/3pP3/3P4/P1N2N2/1P3PPP/R4RK1 b - - 0 20",
};

double Median(std::vector<double> times) {
  std::ranges::sort(times);
  return times[times.size() / 2];
}

class Interface : public testing::Test {
 protected:
  Interface() { Await("xboard\nprotover 2", "feature done=1\n"); }

  void Await(const std::string& lines, const std::string& text) {
    engine_.Send(lines);
    engine_.WaitFor(text);
  }

  // Reads whole lines up to the end of the move. What comes before it depends on how far the
  // search got, and on what it shows.
  void AwaitMove() {
    for (std::string line = "-"; !line.empty() && !line.starts_with("move ");) {
      line = engine_.WaitFor("\n");
    }
  }

  // Seconds from the line that gives the engine its turn to the end of its move.
  double TimeToMove(const std::string& line) {
    const auto sent = std::chrono::steady_clock::now();
    engine_.Send(line);
    AwaitMove();
    return Seconds(std::chrono::steady_clock::now() - sent).count();
  }

  // Each position in a game of its own, with the engine's clock at `clock` seconds.
  std::vector<double> TimesToMove(const std::string& time_control, double clock) {
    const std::string clocks = std::to_string(static_cast<int>(clock * 100));
    std::vector<double> times;
    for (const std::string& position : kPositions) {
      Await("new\nforce\n" + time_control + "\nsetboard " + position + "\ntime " + clocks +
                "\notim " + clocks + "\nping 1",
            "pong 1\n");
      times.push_back(TimeToMove("go"));
    }
    return times;
  }

  ScratchDirectory directory_;
  Engine engine_{directory_};
};

// An interface at a fixed time per move gives the engine's clock as that time.
TEST_F(Interface, MovesBeforeAFixedTimeIsUpAndUsesMostOfIt) {
  for (const double fixed : {0.5, 1.0, 2.0}) {
    const std::vector<double> times = TimesToMove("st " + std::to_string(fixed), fixed);
    for (const double time : times) EXPECT_LT(time, fixed) << "st " << fixed;
    EXPECT_GT(Median(times), fixed / 2) << "st " << fixed;
  }
}

TEST_F(Interface, MovesBeforeAShorterClockRunsOut) {
  const std::vector<double> times = TimesToMove("level 0 0:02 0\nst 4", 2);
  for (const double time : times) EXPECT_LT(time, 2);
  EXPECT_GT(Median(times), 1);
}

// The ponder search goes on as the engine's own, with the whole time from the move: pondering
// longer than the time per move leaves it no less.
TEST_F(Interface, CountsAPonderHitFromTheMove) {
  for (const int pondered_milliseconds : {200, 1500}) {
    engine_.Send("new\nforce\nsetboard " + kPositions[0] +
                 "\nst 1\nhard\npost\ndisplay general\ntime 100\notim 100\ngo");
    AwaitMove();
    const std::string hint = engine_.RestOfLine("Hint: ");
    std::this_thread::sleep_for(std::chrono::milliseconds(pondered_milliseconds));
    const auto sent = std::chrono::steady_clock::now();
    engine_.Send("time 100\notim 100\n" + hint);
    engine_.WaitFor("predicted move made.\n");
    AwaitMove();
    const double time = Seconds(std::chrono::steady_clock::now() - sent).count();
    EXPECT_LT(time, 1) << pondered_milliseconds;
    EXPECT_GT(time, 0.5) << pondered_milliseconds;
    Await("force\ndisplay nogeneral\nping 2", "pong 2\n");
  }
}

}  // namespace
}  // namespace plovix::test
