// What the search tells a chess server, as kibitz, whisper or tell lines, and an interface, as
// thinking output.
#pragma once

#include <cstdint>
#include <string>

#include "plovix/chess.h"

namespace plovix {

// Each is sent from the kibitz level of the same number up.
enum class KibitzType {
  kMateFound = 1,
  kMoveSummary,
  kMoveVariation,
  kBookMove,
  kIteration,
  kNewBestMove,
};

// Added to the level to whisper in place of kibitzing.
inline constexpr int kWhisper = 16;

inline int kibitz_level = 0;
inline int ics_channel = 0;
inline std::string channel_title;
inline bool post_mode = false;

struct SearchSummary {
  Side side = kWhite;  // whose value it is
  int depth = 0;
  int time = 0;
  int value = 0;  // for kMateFound the moves to mate, negative when the engine is mated
  uint64_t nodes = 0;
  uint64_t egtb_hits = 0;
};

void Kibitz(KibitzType type, const SearchSummary& summary, const std::string& text);

}  // namespace plovix
