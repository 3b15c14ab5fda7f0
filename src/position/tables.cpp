#include "position/tables.h"

#include "position/attacks.h"
#include "position/keys.h"
#include "position/masks.h"

namespace plovix {

void InitializePositionTables() {
  InitializeZeroMasks();
  InitializeMagic();
  // InitializeMasks has run while compiling.
  InitializeRandomHash();
  InitializeAttackBoards();
  InitializePawnMasks();
  InitializePieceMasks();
}

}  // namespace plovix
