// Finding the table files on disk, and finding the table for the men on the board.
#pragma once

#include <cstdint>
#include <string_view>

#include "plovix/chess.h"

namespace plovix {

// The bytes held for reading compressed files.
inline int64_t tb_memory_used = 0;

// Registers, in place of any earlier ones, the tables in the directories of a list separated by
// commas or semicolons, and returns the men of the largest, or 0. A file that is damaged or has the
// wrong size is reported and ends the program. No search may be running.
int IInitializeTb(std::string_view directories);

// The row of the registered table with these men: negative if the table has the colours the other
// way round, and 0 if there is none.
int FindTable(const BySide<ByPiece<uint8_t>>& counts);

}  // namespace plovix
