// PGN from anywhere: the reader must come to the end of any input, and the moves that it hands out
// are played on as far as they are legal.
#include <string>

#include "fuzz_target.h"
#include "game/pgn_reader.h"
#include "position/make.h"
#include "position/tables.h"
#include "position/validate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plovix;
  static const bool ready = (InitializePositionTables(), true);
  (void)ready;
  std::string_view input = fuzz::TextOf(data, size);
  PgnReader reader([&](std::string& line) {
    if (input.empty()) return false;
    const size_t end = std::min(input.find('\n'), input.size());
    line.assign(input.substr(0, end));
    input.remove_prefix(std::min(end + 1, input.size()));
    return true;
  });
  while (reader.NextGame()) {
    (void)reader.Tag("Result");
    if (!reader.start()) continue;
    LoadSetup(root_tree, *reader.start());
    Side side = reader.start()->to_move;
    bool legal = true;
    for (PgnItem item; (item = reader.ReadPGN(Suggestions::kReport)) != PgnItem::kEndOfGame;) {
      if (item != PgnItem::kMove || !legal) continue;
      const MoveWord move = ReadNextMove(root_tree, reader.text(), 0, side);
      legal = move != kNoMove;
      if (!legal) continue;
      MakeMoveRoot(root_tree, move, side);
      ValidatePosition(root_tree, 0, move, "fuzz");
      side = Enemy(side);
    }
  }
  return 0;
}
