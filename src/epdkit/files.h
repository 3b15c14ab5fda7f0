// Whole files of EPD records, one to a line. A line that is not EPD ends the work as a failure, and
// what has been written by then stays. The caller opens what is read. Nothing here prints.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "epdkit/record.h"
#include "platform/file.h"

namespace plovix {

enum class FileResult {
  kDone,
  kNoInput,  // which the caller could not open
  kNoOutput,
  kSameFile,
  kFailed,
};

// Looks at a record, or changes it. False ends the work as a failure.
using RecordAction = std::function<bool(EpdRecord&)>;

FileResult ForEachRecord(File input, const RecordAction& action);

// Writes each record as soon as the action is done with it. Refuses to write over its own input.
FileResult RewriteRecords(File input, const std::string& to, const RecordAction& action);

// The record on that line, counted from 1. The lines before it may hold anything.
std::optional<EpdRecord> RecordOnLine(File input, int line_number);

FileResult EPDNormalizeFile(File input, const std::string& to);

FileResult EPDPurgeOpFile(const std::string& opcode, File input, const std::string& to);

// Spells all moves in SAN. A move that cannot be played is a failure.
FileResult EPDRepairFile(File input, const std::string& to);

// Counts the move sequences of `depth` plies from each position, and adds them to `total`.
FileResult EPDEnumerateFile(int depth, File input, const std::string& to, uint64_t& total);

}  // namespace plovix
