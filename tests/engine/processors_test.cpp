// An engine asked for one search thread takes one processor, so that several can run side by side.
#include <gtest/gtest.h>

#include "support/engine.h"

namespace plovix::test {
namespace {

// One thread can use no more processor time than the time it lives; the margin lets a thread of
// the run-time or of a sanitizer wake for a moment, but not work or spin beside the engine.
constexpr double kOneProcessor = 1.25;

TEST(OneSearchThread, TakesOneProcessor) {
  const struct {
    const char* what;
    const char* input;
  } kCases[] = {
      {"start-up", "quit"},
      // Every annotated move is searched afresh, after the tables are cleared.
      {"annotation", "annotate game.pgn bw 1-3 0 0.1\nquit"},
      // A pawn table this large is cleared by a team, which must be no larger than the search.
      {"annotation with a large pawn table", "hashp 64M\nannotate game.pgn bw 1-3 0 0.1\nquit"},
  };
  for (const auto& [what, input] : kCases) {
    const ScratchDirectory directory;
    directory.Put("game.pgn", "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 *\n");
    Engine engine(directory);
    engine.Send(input);
    engine.Finish();
    EXPECT_LE(engine.cost().processor, kOneProcessor * engine.cost().wall)
        << what << " took " << engine.cost().processor << " s of processor time in "
        << engine.cost().wall << " s";
  }
}

}  // namespace
}  // namespace plovix::test
