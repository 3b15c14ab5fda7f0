// Analyze mode: the engine searches without limit and without playing, and starts again whenever a
// move or a command changes anything.
#pragma once

namespace plovix {

// Returns after "exit", or at the end of the input.
void Analyze();

}  // namespace plovix
