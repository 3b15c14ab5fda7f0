// Mirror images of the position in the root record.
#pragma once

namespace plovix {

// Top to bottom, with the colours and the side to move exchanged.
void FlipRoot();

// Left to right. No castling right survives it.
void FlopRoot();

}  // namespace plovix
