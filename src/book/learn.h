// Book learning.
#pragma once

#include "plovix/chess.h"

namespace plovix {

inline int learning = 7;
inline int own_rating = 2500;
inline int opponent_rating = 2500;

inline void ClearBookLearnList() {}
inline void RememberBookMove() {}
inline void LearnFromSearch(int /*value*/, int /*depth*/) {}
inline void LearnFromLeftGame() {}

inline constexpr int kWonGame = 300;

// `result` is seen from White's side.
inline void LearnFromResult(int /*result*/) {}

}  // namespace plovix
