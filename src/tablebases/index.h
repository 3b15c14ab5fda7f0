// From a position to the number of its entry in a table.
#pragma once

#include <array>
#include <cstdint>

#include "plovix/position.h"
#include "tablebases/catalogue.h"

namespace plovix {

// The squares of one side: a few slots for each kind from pawn to queen, then the king's. Like men
// fill their slots from the first, in any order; the others hold 0.
using SquareList = std::array<uint8_t, 16>;

inline constexpr int kSlotsPerKind = 3;

constexpr int FirstSlot(Piece piece) { return (piece - kPawn) * kSlotsPerKind; }

// The side must have no more men of a kind than there are slots.
SquareList SquareListOf(const Position& pos, Side side);

inline constexpr Square kNoEnPassant = 127;

// After the attack tables.
void InitializeIndexTables();

// The position must be legal and have the table's men. `invert` says that the table's White is
// Black on the board, so that the pawns move the other way.
uint64_t TbIndex(int row, TbSide side, const SquareList& white, const SquareList& black,
                 Square en_passant, bool invert);

// One more than the largest index.
uint64_t TbIndexRange(int row, TbSide side);

}  // namespace plovix
