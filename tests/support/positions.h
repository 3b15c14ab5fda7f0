// Positions for tests, set up in the root record.
#pragma once

#include <functional>
#include <string>

#include "plovix/move.h"

namespace plovix::test {

inline constexpr const char* kBusyMiddlegame =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";

// Sets up the position at plies 0 and 1; the test fails if it is refused.
void SetUpFen(const std::string& fen);

// The legal move of the side to move that the text names; the test fails if there is none.
MoveWord MoveOf(const std::string& text);

// Makes the moves, separated by blanks, at the root.
void Play(const std::string& moves);

// Plays random games from a few different starts, and calls `visit` in every position.
void ForRandomPositions(int games, const std::function<void()>& visit);

}  // namespace plovix::test
