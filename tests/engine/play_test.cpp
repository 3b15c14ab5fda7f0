#include <gtest/gtest.h>

#include "support/engine.h"

namespace plovix::test {
namespace {

TEST(Console, PlaysAGameToMate) {
  ExpectTranscripts({{"sd 6\nsetboard r5rk/5p1p/5R2/4B3/8/8/7P/7K w\ngo\nf6\nRg7\nnew",
                      {"mate in 3 moves.", "White(1): Ra6+", "White(3): Rxa8#",
                       "1-0 {White mates}\n", "White(1): "}}});
}

}  // namespace
}  // namespace plovix::test
