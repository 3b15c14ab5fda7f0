#include "epdkit/moves.h"

#include "position/make.h"
#include "position/movegen.h"
#include "position/perft.h"

namespace plovix {
namespace {

// A record with this position at ply 0, good until the next call.
SearchTree& ScratchTree(const Setup& setup) {
  static SearchTree tree;
  LoadSetup(tree, setup);
  return tree;
}

std::string WithoutMarks(std::string_view text) {
  std::string bare(text);
  std::erase_if(bare, [](char c) { return Mentions("x:-+#.!?", {&c, 1}); });
  if (bare.ends_with("ep")) bare.resize(bare.size() - 2);
  return bare;
}

}  // namespace

MoveList EPDGenMoves(const Setup& setup) {
  return GenerateLegalMoves(ScratchTree(setup), 0, setup.to_move);
}

std::string EPDSANEncode(const Setup& setup, MoveWord move) {
  return OutputSan(ScratchTree(setup), move, 0, setup.to_move);
}

void EPDExecuteUpdate(Setup& setup, MoveWord move) {
  SearchTree& tree = ScratchTree(setup);
  MakeMoveRoot(tree, move, setup.to_move);
  setup = {tree.pos, tree.ply_state[0], Enemy(setup.to_move)};
}

MoveWord EPDSANDecodeAux(const Setup& setup, std::string_view text) {
  const auto read = [&](std::string_view spelling) {
    return InputMove(ScratchTree(setup), spelling, 0, setup.to_move, Report::kSilent);
  };
  // The marks may be all that tells two moves apart, so they get their chance first.
  const MoveWord move = read(text);
  return move != kNoMove ? move : read(WithoutMarks(text));
}

uint64_t EPDEnumerate(const Setup& setup, int depth) {
  return depth == 0 ? 1 : OptionPerft(ScratchTree(setup), depth, setup.to_move);
}

}  // namespace plovix
