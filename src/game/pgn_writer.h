// The game as PGN. Nothing here touches the root record, so it may be asked for during a search.
#pragma once

#include <string>
#include <string_view>

namespace plovix {

// PGN has no pass. This is how other programs write one.
inline constexpr std::string_view kNullMoveText = "--";

// The nine tags of every game, dated today.
std::string PgnTagLines();

std::string PgnOfGame();

}  // namespace plovix
