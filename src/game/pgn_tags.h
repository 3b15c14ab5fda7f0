// The tags of the current game. Commands and the PGN reader set them; saved games carry them.
#pragma once

#include <string>
#include <string_view>

#include "plovix/settings.h"

namespace plovix {

inline constexpr size_t kMaxTagLength = 127;

constexpr bool IsPgnResult(std::string_view text) {
  return text == "1-0" || text == "0-1" || text == "1/2-1/2" || text == "*";
}

inline std::string EngineName() { return std::string("Plovix ") + version; }

inline std::string pgn_event = "?";
inline std::string pgn_site = "?";
inline std::string pgn_round = "?";
inline std::string pgn_date = "????.??.??";
inline std::string pgn_white = "unknown";
inline std::string pgn_white_elo;
inline std::string pgn_black = EngineName();
inline std::string pgn_black_elo;
inline std::string pgn_result = "*";

// Gives every tag the value above, that of a game of which nothing is known.
inline void ResetPgnTags() {
  pgn_event = pgn_site = pgn_round = "?";
  pgn_date = "????.??.??";
  pgn_white = "unknown";
  pgn_white_elo.clear();
  pgn_black = EngineName();
  pgn_black_elo.clear();
  pgn_result = "*";
}

}  // namespace plovix
