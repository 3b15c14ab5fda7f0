// The random numbers that position keys are made of. Book files store such keys, so neither the
// generator nor the order of the draws may ever change.
#pragma once

#include <array>
#include <cstdint>

#include "plovix/position.h"

namespace plovix {

inline BySide<ByPiece<BySquare<uint64_t>>> zobrist_piece;
inline BySide<std::array<uint64_t, 2>>
    zobrist_castle;                                    // by wing; in the key once the right is lost
inline std::array<uint64_t, kSquares + 1> zobrist_ep;  // 0 for no square
inline BySide<uint64_t> book_side_keys;

// For the main thread only.
uint32_t Random32();

// Must be the first user of Random32.
void InitializeRandomHash();

// The keys from scratch; making a move keeps them up to date.
uint64_t ComputeHashKey(const Board& board, PlyState state);
uint64_t ComputePawnHashKey(const Board& board);

}  // namespace plovix
