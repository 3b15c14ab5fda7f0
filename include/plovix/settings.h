// The modes and settings that several floors read. The others live with their one reader.
#pragma once

#include <string>

namespace plovix {

inline constexpr const char* version = "22.0 QV";

inline bool xboard_mode = false;
inline bool ics_mode = false;
inline bool force_mode = false;  // moves are made for both sides and the engine does not think
inline bool analyze_mode = false;
inline bool annotate_mode = false;
inline bool batch_mode = false;  // no input is looked for during a search
inline bool ponder_enabled = true;

enum class PlayMode { kNormal, kTournament };
inline PlayMode play_mode = PlayMode::kNormal;

inline int draw_score = 1;
inline int search_depth_limit = 0;  // 0 for none
inline int search_nodes_limit = 0;  // 0 for none

}  // namespace plovix
