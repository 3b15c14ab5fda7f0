// The start-up of this floor.
#pragma once

namespace plovix {

// Builds every attack table, mask and key. Once, before any position is set up.
void InitializePositionTables();

}  // namespace plovix
