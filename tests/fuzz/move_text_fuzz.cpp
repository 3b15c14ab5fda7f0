// Move text: the first line is a position, or the normal one if it is refused; every later line is
// read as a move. A move that is read must be legal and must be written as text that reads back.
#include <algorithm>
#include <string>

#include "fuzz_target.h"
#include "position/fen.h"
#include "position/move_text.h"
#include "position/movegen.h"
#include "position/tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plovix;
  static const bool ready = (InitializePositionTables(), true);
  (void)ready;
  std::string_view input = fuzz::TextOf(data, size);
  const size_t end = input.find('\n');
  const std::optional<Setup> given = ParseFen(ReadParse(input.substr(0, end)), Report::kSilent);
  const Setup& setup = given ? *given : StartPosition();
  input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  LoadSetup(root_tree, setup);
  const Side side = setup.to_move;
  const MoveList legal = GenerateLegalMoves(root_tree, 0, side);

  while (!input.empty()) {
    const size_t line_end = std::min(input.find('\n'), input.size());
    const std::string_view text = input.substr(0, line_end);
    input.remove_prefix(std::min(line_end + 1, input.size()));
    for (const bool long_form : {false, true}) {
      long_output = long_form;
      const MoveWord move = InputMove(root_tree, text, 0, side, Report::kSilent);
      if (move == kNoMove) continue;
      // The listed form does not test check marks, which may leave it one move more or less to
      // choose from, but it never chooses another.
      const MoveWord listed = InputListedMove(legal, text, side);
      fuzz::Require(listed == kNoMove || listed == move);
      fuzz::Require(std::ranges::find(legal, move) != legal.end());
      const std::string written = OutputMove(root_tree, move, 0, side);
      fuzz::Require(InputMove(root_tree, written, 0, side, Report::kSilent) == move);
    }
  }
  return 0;
}
