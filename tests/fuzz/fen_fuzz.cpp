// FEN from anywhere: what is accepted must hold together, write back as itself and play.
#include "fuzz_target.h"
#include "position/fen.h"
#include "position/perft.h"
#include "position/tables.h"
#include "position/validate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plovix;
  static const bool ready = (InitializePositionTables(), true);
  (void)ready;
  const std::optional<Setup> setup = ParseFen(ReadParse(fuzz::TextOf(data, size)), Report::kSilent);
  if (!setup) return 0;
  LoadSetup(root_tree, *setup);
  ValidatePosition(root_tree, 0, kNoMove, "fuzz");

  // Written with the same move number, the text must read back as itself.
  const std::string text = FenText(*setup, 1);
  const std::optional<Setup> again = ParseFen(ReadParse(text), Report::kSilent);
  fuzz::Require(again && FenText(*again, 1) == text);

  LoadSetup(root_tree, *setup);
  OptionPerft(root_tree, 2, setup->to_move);
  ValidatePosition(root_tree, 0, kNoMove, "fuzz");
  return 0;
}
