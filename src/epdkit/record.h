// Records of Extended Position Description: four position fields, and operations that say something
// about the position. A record need only be well formed; EPDRealize tells whether it is legal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "position/fen.h"

namespace plovix {

inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

struct Operand {
  std::string text;
  bool quoted = false;
};

struct Operation {
  std::string opcode;
  std::vector<Operand> operands;
};

struct EpdRecord {
  std::string placement;
  std::string side;
  std::string castling;
  std::string en_passant;
  std::vector<Operation> operations = {};

  // Null or nothing where the record does not have it.
  const Operation* Find(std::string_view opcode) const;
  std::optional<std::string> FirstOperand(std::string_view opcode) const;
  std::optional<int64_t> Number(std::string_view opcode) const;

  // Each puts the operation last, in place of any with the same opcode.
  void Set(Operation operation);
  void SetSymbol(const std::string& opcode, const std::string& symbol);
  void SetNumber(const std::string& opcode, int64_t number);

  void Drop(std::string_view opcode);
};

// Numbers in records are held within this, so that two of them can be added safely.
inline constexpr int64_t kLargestEpdNumber = INT64_MAX / 2;

// Nothing for a line that is not EPD. Only the last operation may lack its semicolon.
std::optional<EpdRecord> EPDDecode(std::string_view line);
std::string EPDEncode(const EpdRecord& record);

// Puts the castling rights, the operations and the moves of "am" and "bm" into ASCII order.
void EPDNormalize(EpdRecord& record);

// The four fields, and no operations.
EpdRecord RecordOf(const Setup& setup);

// The position, with the fifty-move count of "hmvc". Nothing if it could not arise in a game.
std::optional<Setup> EPDRealize(const EpdRecord& record);

}  // namespace plovix
