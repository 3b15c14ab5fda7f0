// The amounts by which the search is shaped, in quarter plies. A command may change them while
// other threads search.
#pragma once

#include <array>

#include "platform/relaxed.h"
#include "plovix/chess.h"

namespace plovix {

inline Relaxed<int> ext_check = kPly;
inline Relaxed<int> ext_one_reply = 3;
inline Relaxed<int> ext_mate_threat = 3;

inline Relaxed<int> reduce_value = kPly;
inline Relaxed<int> reduce_min_depth = kPly;  // what must be left after a reduction

// What a null move takes off the depth: near the leaves or with few pieces, and elsewhere.
inline std::array<Relaxed<int>, 2> null_depth = {3 * kPly, 4 * kPly};

// Above this many units of pieces a side is hardly ever in zugzwang.
inline constexpr int kZugzwangUnits = 9;

inline bool NullMoveEnabled() { return null_depth[0] != 0 || null_depth[1] != 0; }

inline int NullMoveReduction(int depth, int piece_units) {
  return null_depth[depth > 6 * kPly && piece_units > kZugzwangUnits ? 1 : 0];
}

// In a tablebase draw with more material, the search looks for the opponent's hardest problems.
inline bool swindle_mode = true;

// The tablebases are probed with at most this many men on the board. Fixed for each search.
inline int egtb_limit = 0;

}  // namespace plovix
