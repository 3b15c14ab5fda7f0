// Whole files of EPD records, one to a line. A line that is not EPD ends the work as a failure, and
// what has been written by then stays. Nothing here prints.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "epdkit/record.h"

namespace plovix {

enum class FileResult { kDone, kNoInput, kNoOutput, kSameFile, kFailed };

// Looks at a record, or changes it. False ends the work as a failure.
using RecordAction = std::function<bool(EpdRecord&)>;

FileResult ForEachRecord(const std::string& path, const RecordAction& action);

// Writes each record as soon as the action is done with it. Refuses to write over its own input.
FileResult RewriteRecords(const std::string& from, const std::string& to,
                          const RecordAction& action);

// The record on that line, counted from 1. The lines before it may hold anything.
std::optional<EpdRecord> RecordOnLine(const std::string& path, int line_number);

FileResult EPDNormalizeFile(const std::string& from, const std::string& to);

FileResult EPDPurgeOpFile(const std::string& opcode, const std::string& from,
                          const std::string& to);

// Spells all moves in SAN. A move that cannot be played is a failure.
FileResult EPDRepairFile(const std::string& from, const std::string& to);

// Counts the move sequences of `depth` plies from each position, and adds them to `total`.
FileResult EPDEnumerateFile(int depth, const std::string& from, const std::string& to,
                            uint64_t& total);

}  // namespace plovix
