// Everything that the evaluation knows about a pawn structure, worked out once and then cached.
#pragma once

#include <cstdint>

#include "plovix/chess.h"

namespace plovix {

// Bit f stands for file f.
using FileSet = uint8_t;

struct PawnHashEntry {
  uint64_t key;
  int32_t score;         // White minus Black
  int32_t passed_score;  // likewise: the passed pawns, as long as no other man has a say
  // The defects of the pawn shelter on each group of three files.
  BySide<uint8_t> shelter_fgh;
  BySide<uint8_t> shelter_def;
  BySide<uint8_t> shelter_cde;
  BySide<uint8_t> shelter_abc;
  BySide<FileSet> pawn_files;
  BySide<uint8_t> weak_count;  // isolated and backward pawns
  BySide<FileSet> passed_files;
  BySide<FileSet> hidden_files;
  BySide<FileSet> candidate_files;
  uint8_t supported_flags;  // which sides have a passed pawn with a pawn at its side or back
  uint8_t race_flags;       // which sides have outside passed pawns or candidates
  FileSet open_files;
  uint8_t protected_balance;  // 64 + White's pawns defended by pawns - Black's
};

}  // namespace plovix
