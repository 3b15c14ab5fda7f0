// Judging analysed records: whether the move found is the one that was asked for, and at what cost.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "epdkit/record.h"
#include "platform/file.h"

namespace plovix {

// What an analysis took, and the opcodes that tell it.
enum Effort : size_t { kDepthEffort, kNodeEffort, kSecondsEffort };

inline constexpr std::array<const char*, 3> kEffortOpcodes = {"acd", "acn", "acs"};

struct Tally {
  int64_t records = 0;
  std::array<int64_t, kEffortOpcodes.size()> sums = {};
};

struct SuiteScore {
  Tally total;
  Tally solved;
  Tally unsolved;
  std::array<bool, kEffortOpcodes.size()> known = {true, true, true};  // for every record counted
};

// Counts the records that have moves to find or to avoid, and a move found. Nothing for a file that
// cannot be read as EPD.
std::optional<SuiteScore> EPDScoreFile(File input);

// The move found, if it forces mate and is not among the record's best moves.
std::optional<std::string> CookOf(const EpdRecord& record);

}  // namespace plovix
