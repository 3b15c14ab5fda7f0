// The rules of chess for positions held by value, away from the game's own board. Move text is
// always SAN here, whatever form the engine has been told to print. For the main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "position/fen.h"

namespace plovix {

// The legal moves.
MoveList EPDGenMoves(const Setup& setup);

// Both take a legal move.
std::string EPDSANEncode(const Setup& setup, MoveWord move);
void EPDExecuteUpdate(Setup& setup, MoveWord move);

// The legal move that the text names, or kNoMove. Wrong marks of capture or check are forgiven.
MoveWord EPDSANDecodeAux(const Setup& setup, std::string_view text);

// The legal sequences of `depth` plies, from 0 to kMaxPly.
uint64_t EPDEnumerate(const Setup& setup, int depth);

}  // namespace plovix
