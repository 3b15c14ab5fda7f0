#include "position/tables.h"

#include "position/attacks.h"
#include "position/keys.h"
#include "position/masks.h"

namespace plovix {

void InitializePositionTables() {
  InitializeZeroMasks();
  InitializeMagic();
  InitializeRandomHash();
  InitializeAttackBoards();
  InitializePawnMasks();
  InitializePieceMasks();
}

}  // namespace plovix
