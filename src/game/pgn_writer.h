// The game as PGN. Nothing here touches the root record, so it may be asked for during a search.
#pragma once

#include <string>
#include <string_view>

namespace plovix {

// PGN has no pass. This is how other programs write one.
inline constexpr std::string_view kNullMoveText = "--";

// A tag's value as it stands between its quotes in PGN. Values read from a file keep their escapes,
// and typed ones have none, so a backslash escapes only a quote or a backslash.
std::string EscapedTagValue(std::string_view value);

// The text that the value stands for, without its escapes.
std::string TagValueText(std::string_view value);

// The nine tags of every game, dated today.
std::string PgnTagLines();

std::string PgnOfGame();

}  // namespace plovix
