// The moves of the game as text, one slot for each ply: kept here, and written as they come to the
// game history file. Moves that were taken back stay in their slots until they are overwritten.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace plovix {

inline constexpr std::string_view kPassText = "pass";

// Ten bytes for each ply, at the place that its move number and side give.
inline File history_file;

// `ply` counts from the start of the game, in which White's plies are the even ones.
void WriteHistory(int ply, int move_number, std::string_view text);

// Empty for a ply that was never played.
std::string ReadHistory(int ply);

void ClearHistory();

}  // namespace plovix
