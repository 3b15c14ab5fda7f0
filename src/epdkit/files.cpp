/*
 * Runs an action over the records of an EPD file, one line at a time, and stops at the first line
 * that does not decode or that the action turns down. A rewrite wraps the action in one that also
 * writes the changed record out before the next line is read. Normalizing, purging, repairing and
 * enumerating differ only in the action that they pass.
 */
#include "epdkit/files.h"

#include "console/input.h"
#include "epdkit/moves.h"
#include "platform/clock.h"
#include "platform/file.h"

namespace plovix {
namespace {

FileResult ReadRecords(File& input, const RecordAction& action) {
  for (std::string line; input.ReadLine(line);) {
    std::optional<EpdRecord> record = EPDDecode(line);
    if (!record || !action(*record)) return FileResult::kFailed;
  }
  // Reading stops at a read error as it does at the end of the file, and only ferror tells them
  // apart.
  return std::ferror(input.get()) == 0 ? FileResult::kDone : FileResult::kFailed;
}

bool HoldsVariation(std::string_view opcode) { return opcode == "pv" || opcode == "sv"; }

bool HoldsMoves(std::string_view opcode) {
  return opcode == "am" || opcode == "bm" || opcode == "pm" || opcode == "sm" ||
         HoldsVariation(opcode);
}

// The setup is a copy, so each operation starts from the record's own position. In "bm e4 d4" both
// moves are read there, while in "pv e4 e5" the second is read after the first has been played.
// The move is encoded before it is played, as its notation depends on the position it is made
// from.
bool RepairMoves(Setup setup, Operation& operation) {
  for (Operand& operand : operation.operands) {
    const MoveWord move = EPDSANDecodeAux(setup, operand.text);
    if (move == kNoMove) return false;
    operand = {EPDSANEncode(setup, move)};
    if (HoldsVariation(operation.opcode)) EPDExecuteUpdate(setup, move);
  }
  return true;
}

bool Repair(EpdRecord& record) {
  const std::optional<Setup> setup = EPDRealize(record);
  for (Operation& operation : record.operations) {
    // A position that cannot be set up fails the record only if an operation holds moves.
    if (HoldsMoves(operation.opcode) && !(setup && RepairMoves(*setup, operation))) return false;
  }
  return true;
}

}  // namespace

FileResult ForEachRecord(File input, const RecordAction& action) {
  return ReadRecords(input, action);
}

FileResult RewriteRecords(File input, const std::string& to, const RecordAction& action) {
  if (IdentityOf(to) == input.Identity()) return FileResult::kSameFile;
  OutputFile output;
  switch (OpenToWrite(to, Naming::kTyped, Writing::kAsItGoes, output)) {
    case OpenResult::kOpened:
      break;
    case OpenResult::kFailed:
      return FileResult::kNoOutput;
    default:
      return FileResult::kFailed;  // and the refusal has been said
  }
  const FileResult result = ReadRecords(input, [&](EpdRecord& record) {
    if (!action(record)) return false;
    output.file().Write(EPDEncode(record) + '\n');
    return output.file().Flush();
  });
  // Commit is called even after a failed pass, and its own failure overrides a result of kDone.
  return output.Commit() ? result : FileResult::kFailed;
}

// Lines count from 1: for 3, three are read and the last is decoded.
std::optional<EpdRecord> RecordOnLine(File input, int line_number) {
  std::string line;
  for (int read = 0; read < line_number; ++read) {
    if (!input.ReadLine(line)) return std::nullopt;
  }
  return EPDDecode(line);
}

FileResult EPDNormalizeFile(File input, const std::string& to) {
  return RewriteRecords(std::move(input), to, [](EpdRecord& record) {
    EPDNormalize(record);
    return true;
  });
}

FileResult EPDPurgeOpFile(const std::string& opcode, File input, const std::string& to) {
  return RewriteRecords(std::move(input), to, [&](EpdRecord& record) {
    record.Drop(opcode);
    return true;
  });
}

FileResult EPDRepairFile(File input, const std::string& to) {
  return RewriteRecords(std::move(input), to, Repair);
}

FileResult EPDEnumerateFile(int depth, File input, const std::string& to, uint64_t& total) {
  // Checked before the output is opened, so a bad depth leaves that file alone.
  if (depth < 0 || depth > kMaxPly) return FileResult::kFailed;
  return RewriteRecords(std::move(input), to, [&](EpdRecord& record) {
    const std::optional<Setup> setup = EPDRealize(record);
    if (!setup) return false;
    const ClockStamp start = ReadClock();
    const uint64_t count = EPDEnumerate(*setup, depth);
    // Added to what the caller passed in, and kept if a later record fails.
    total += count;
    record.SetNumber("acd", depth);
    record.SetNumber("acn", static_cast<int64_t>(count));
    // Whole seconds, rounded down: 250 centiseconds give 2.
    record.SetNumber("acs", CentisecondsSince(start) / 100);
    EPDNormalize(record);
    return true;
  });
}

}  // namespace plovix
