// Draw claims, after the opponent's move and after the engine's own. They are announcements only:
// the game goes on for as long as moves arrive.
#pragma once

#include <string>

#include "plovix/search_tree.h"

namespace plovix {

inline constexpr int kTwoMinors = 6;  // in piece units

// For a position without pawns: a side has two knights and the better material, which cannot mate.
bool AheadWithTwoKnights(const Position& pos);

struct DrawClaims {
  bool by_rule = false;         // the fifty-move rule or a repetition
  std::string interface_lines;  // what an xboard interface is to be told
};

// Tells the user what can be claimed in the position at `ply`, which `mover` has just moved into.
// `occasion` ends each sentence.
DrawClaims ClaimDraws(const SearchTree& tree, int ply, Side mover, const char* occasion);

}  // namespace plovix
