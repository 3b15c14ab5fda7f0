/*
 * Checks that evaluation weights can be changed, saved and loaded, and that a change reaches the
 * search. Replies are compared as text, while Character reduces an engine to its listed weights
 * and the node count of one fixed search, so that two setups can be tested for equality. Its runs
 * share only the files in the scratch directory, as each starts an engine of its own. The last
 * tests cover files that are missing or load one another.
 */
#include <gtest/gtest.h>

#include "support/engine.h"

namespace plovix::test {
namespace {

std::string NumberedBoard() {
  std::string values;
  // All 64 values differ, so a board that is turned, mirrored or shifted on its way through a
  // command or file shows up.
  for (int square = 0; square < 64; ++square) values += std::to_string(square) + " ";
  return values;
}

// The weights, and the size of a search made with them.
std::string Character(const ScratchDirectory& directory, const std::string& lines) {
  Engine engine(directory);
  engine.Send(lines + "\nevaluation list\nnoise 0\nsd 7\ngo");
  // Skips whatever the given lines printed, so that replies to saving or loading do not enter the
  // comparison; the weights run from here to the answer to "noise 0".
  engine.WaitFor("raw piece values");
  const std::string weights = engine.WaitFor("noise level");
  const std::string nodes = engine.RestOfLine("  n=");
  return weights + nodes.substr(0, nodes.find(' '));
}

TEST(Evaluation, ChangesARowOrSaysWhyNot) {
  // The numbered board shows the order of the values: the first eight belong to rank 8. The last
  // transcript forbids "new:", so a refused line may change nothing.
  ExpectTranscripts({
      {"evaluation 1 120\nevaluation 7\nevaluation list",
       {"pawn value                       old:100  new:120\n",
        "------------raw piece values----------------\n"
        "  1  pawn value                           120\n",
        "  7  wtm bonus                              0\n"}},
      {"evaluation 19 " + NumberedBoard(),
       {"19  pawn piece/square table         \nold:\n",
        "new:\n      0   1   2   3   4   5   6   7  | 8\n"}},
      {"evaluation 10 1\nevaluation 256 1\nevaluation -1 1\nevaluation 1 2 3\nevaluation 14 1\n"
       "evaluation 1 40000",
       {"ERROR.  evaluation term 10 is not defined\n", "term 256 is", "term -1 is",
        "this eval term requires exactly 1 value.\n",
        "this eval term (pawn islands [0-4]               [14]) requires exactly 5 values.\n",
        "ERROR.  evaluation values must be"},
       {"new:"}},
  });
}

TEST(Evaluation, AChangeTakesFullEffectAtOnce) {
  const std::string position = "setboard 4k3/pp6/8/8/8/8/PPP5/R3K3 w\n";
  const std::string changes = "evaluation 4 700\nevaluation 12 50\n";
  const auto last_score = [](const std::string& output) {
    // If no score was printed, rfind returns npos and substr throws, so two runs without a score
    // cannot pass as equal.
    return output.substr(output.rfind("note:"));
  };
  // The first "score" works with the old weights; anything kept from it would make the final score
  // differ from that of the engine that had the new weights from the start.
  EXPECT_EQ(last_score(RunEngine(position + "score\n" + changes + "score")),
            last_score(RunEngine(changes + position + "score")));
  ExpectTranscripts(
      {{position + changes + "evaluation 1 0\nsd 3\nnoise 0\nRb1", {"White(2): "}, {"ERROR"}}});
}

TEST(Evaluation, IsNotChangedUnderTheEnginesOwnSearch) {
  const ScratchDirectory directory;
  Engine engine(directory);
  // Both changes are refused while the search runs, but listing is allowed and shows the pawn
  // still at 100.
  engine.Send(
      "xboard\ndisplay general\nst 1000\ngo\nevaluation 1 5\npersonality load x\n"
      "evaluation list\nquit");
  ExpectOutput(engine.Finish(), {"",
                                 {"command not legal now.", "command not legal now.",
                                  "pawn value                           100\n"}});
}

TEST(Personality, SavedAndLoadedIsTheSameCharacter) {
  const ScratchDirectory directory;
  directory.Put("styles/keep", "");
  const std::string weights = "evaluation 2 290\nevaluation 32 " + NumberedBoard();
  const std::string search = "\nextensions check 0.5\nextensions mate 0.25\nselective 1 2\n";
  const std::string original = Character(
      directory, weights + search + "perspath styles\npersonality save bold\nevaluation save w");
  // Shows that the settings differ from the defaults; otherwise the equalities below would prove
  // nothing.
  EXPECT_NE(Character(directory, ""), original);
  EXPECT_EQ(Character(directory, "personality load styles/bold.cpf"), original);
  // The file from "evaluation save" restores only the weights here, so the search settings are
  // given again by hand.
  EXPECT_EQ(Character(directory, search + "input w.cpf"), original);
  directory.Put("plovix.cpf", directory.Get("styles/bold.cpf"));
  EXPECT_EQ(Character(directory, ""), original);
  // Loading at start-up reports the file but none of the single changes it makes.
  ExpectOutput(RunEngine(directory, ""),
               {"", {"Loading personality file ./plovix.cpf\n"}, {"old:", "null depth", "ERROR"}});
  ExpectOutput(directory.Get("plovix.cpf"),
               {"",
                {" personality file\nextension/onerep      0.75\nextension/check       0.50\n"
                 "extension/mate        0.25\nselective             1 2\n"
                 "evaluation   1     100  -> pawn value                      \n",
                 "evaluation  32 " + NumberedBoard() + "  -> knight piece/square table"}});
}

TEST(Personality, ThatIsMissingOrLoadsItselfIsReported) {
  const ScratchDirectory directory;
  directory.Put("a", "personality load b\nevaluation 1 101\n");
  directory.Put("b", "personality load ././a\n");
  // The loop is noticed although ././a is spelled differently. The rest of a still runs, without a
  // report of its own, which is why the typed change finds 101 as the old value.
  ExpectOutput(RunEngine(directory, "personality load a\npersonality load c\nevaluation 1 102"),
               {"",
                {"ERROR.  personality file ././a is already being read\n",
                 "ERROR.  Unable to open personality file ./c\n", "old:101  new:102"},
                {"new:101"}});
}

// Each file is read inside the one that loads it, and the stack is not endless.
TEST(Personality, LoadsNoLongerChainThanItNeeds) {
  const ScratchDirectory directory;
  constexpr int kChain = 40;
  for (int link = 0; link < kChain; ++link) {
    directory.Put("p" + std::to_string(link),
                  "personality load p" + std::to_string(link + 1) + "\n");
  }
  // The files p0 to p15 make 16, so p16 is refused and p17 is never named. The console's own line
  // still runs afterwards.
  ExpectOutput(RunEngine(directory, "personality load p0\nsd 7"),
               {"",
                {"Loading personality file ./p15\n",
                 "ERROR.  command files open one another at most 16 deep: ./p16\n",
                 "search depth set to 7."},
                {"./p17"}});
}

}  // namespace
}  // namespace plovix::test
