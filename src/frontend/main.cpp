#include <cinttypes>

#include "console/input.h"
#include "console/print.h"
#include "plovix/game_state.h"
#include "position/perft.h"
#include "position/setboard.h"
#include "position/tables.h"

int main() {
  using namespace plovix;
  InitializePositionTables();
  InitializeChessBoard();
  for (std::string line; Read(Wait::kYes, line) == InputStatus::kLine;) {
    const Words args = ReadParse(line);
    if (args[0] == "setboard") SetBoard(args.From(1));
    if (args[0] == "perft" && ToInt(args[1]) > 0 && ToInt(args[1]) <= kMaxPly) {
      Write("total moves=%" PRIu64 "\n", OptionPerft(root_tree, ToInt(args[1]), wtm));
    }
  }
}
