// The pawn structure: everything that can be judged from the pawns alone.
#pragma once

#include "plovix/pawn_hash_entry.h"
#include "plovix/position.h"
#include "position/bitboards.h"

namespace plovix {

inline constexpr int kEvenProtection = 64;  // of protected_balance

// The side's bit of supported_flags.
constexpr int SupportedFlag(Side side) { return side == kWhite ? 1 : 2; }

// race_flags holds a count of two bits for each side and kind of pawn: on how many wings that side
// alone has such a pawn outside the enemy's pawns.
enum OutsidePawn { kPasser = 0, kCandidate = 4 };

constexpr int RaceFlagShift(Side side, OutsidePawn kind) { return kind + (side == kWhite ? 0 : 2); }

constexpr int OutsideWings(const PawnHashEntry& entry, Side side, OutsidePawn kind) {
  return entry.race_flags >> RaceFlagShift(side, kind) & 3;
}

constexpr bool HasSupportedPasser(const PawnHashEntry& entry, Side side) {
  return (entry.supported_flags & SupportedFlag(side)) != 0;
}

constexpr bool AnyPassedPawn(const PawnHashEntry& entry) {
  return (entry.passed_files[kWhite] | entry.passed_files[kBlack]) != 0;
}

constexpr Bitboard SquaresOf(FileSet files) { return files * file_mask[kFileA]; }

// The side's most advanced pawn on a file where it has one.
constexpr Square LeadingPawn(const Position& pos, Side side, int file) {
  return MostAdvanced(side, Pawns(pos, side) & file_mask[file]);
}

PawnHashEntry BuildPawnEntry(const Position& pos);

}  // namespace plovix
