/*
 * Reads EPD lines into records, writes them back, and converts between records and positions.
 * Decoding runs a scanner once over the line: four fields, checked for form only, then operations
 * up to the end. One malformed part rejects the whole line. Operations stay in the order in which
 * they were read or set, until a record is normalized.
 */
#include "epdkit/record.h"

#include <algorithm>
#include <cstdlib>

namespace plovix {
namespace {

constexpr bool IsWhiteSpace(char c) { return kWhiteSpace.find(c) != std::string_view::npos; }

// The part of a line that is still to be read. It never begins with white space.
class Scanner {
 public:
  // Keeps a view of the line, not a copy, so the line must outlive the scanner.
  explicit Scanner(std::string_view line) : rest_(line) { Skip(0); }

  bool AtEnd() const { return rest_.empty(); }

  bool TakeSemicolon() {
    const bool found = rest_.starts_with(';');
    if (found) Skip(1);
    return found;
  }

  // Empty at the end of the line or before a semicolon; the semicolon itself is left for
  // TakeSemicolon.
  std::string TakeSymbol() {
    const auto ends_symbol = [](char c) { return c == ';' || IsWhiteSpace(c); };
    std::string symbol(rest_.begin(), std::ranges::find_if(rest_, ends_symbol));
    Skip(symbol.size());
    return symbol;
  }

  // Nothing for a string that is never closed.
  std::optional<Operand> TakeOperand() {
    if (!rest_.starts_with('"')) return Operand{TakeSymbol()};
    // The search starts after the opening quote and knows no escapes, so the next quote closes the
    // string, whatever stands before it. Semicolons and white space inside belong to the text.
    const size_t close = rest_.find('"', 1);
    if (close == std::string_view::npos) return std::nullopt;
    Operand operand{std::string(rest_.substr(1, close - 1)), true};
    Skip(close + 1);
    return operand;
  }

 private:
  // Drops `length` characters and the white space after them, which keeps the rule that the rest
  // never begins with white space. If nothing else follows, the search gives npos and min cuts it
  // to the whole rest.
  void Skip(size_t length) {
    rest_.remove_prefix(std::min(rest_.find_first_not_of(kWhiteSpace, length), rest_.size()));
  }

  std::string_view rest_;
};

// A digit stands for that many empty squares: "4P3" makes 4 + 1 + 3 = 8.
bool IsRankOfMen(std::string_view rank) {
  int squares = 0;
  for (const char c : rank) {
    const bool is_gap = c >= '1' && c <= '8';
    if (!is_gap && PieceOfLetter(c) == kNoPiece) return false;
    squares += is_gap ? c - '0' : 1;
  }
  return squares == 8;
}

bool IsPlacement(std::string_view field) {
  const Words ranks = ReadParse(field, "/");
  return StrCnt(field) == 7 && ranks.size() == 8 && std::ranges::all_of(ranks, IsRankOfMen);
}

// Each right is counted once, however often it occurs, so a repeated or foreign letter makes the
// field longer than the count: "KK" gives 1 against 2. The order of the letters is free.
bool IsCastlingField(std::string_view field) {
  const auto named = std::ranges::count_if(std::string_view("KQkq"), [&](char right) {
    return field.find(right) != std::string_view::npos;
  });
  return field == "-" || (named > 0 && named == std::ssize(field));
}

bool IsEnPassantField(std::string_view field) {
  return field == "-" || (field.size() == 2 && field[0] >= 'a' && field[0] <= 'h' &&
                          (field[1] == '3' || field[1] == '6'));
}

bool IsOpcode(std::string_view word) {
  const auto may_follow = [](char c) { return IsLetter(c) || IsDigit(c) || c == '_'; };
  return !word.empty() && IsLetter(word[0]) && std::ranges::all_of(word, may_follow);
}

// Call it with something other than a semicolon next. The loop condition itself takes the closing
// semicolon, and otherwise each pass uses up at least one character, so the loop ends.
std::optional<Operation> TakeOperation(Scanner& scanner) {
  Operation operation{scanner.TakeSymbol(), {}};
  if (!IsOpcode(operation.opcode)) return std::nullopt;
  while (!scanner.AtEnd() && !scanner.TakeSemicolon()) {
    std::optional<Operand> operand = scanner.TakeOperand();
    if (!operand) return std::nullopt;
    operation.operands.push_back(std::move(*operand));
  }
  return operation;
}

}  // namespace

// The first match, if an opcode occurs twice. The pointer holds only until the operations are
// changed.
const Operation* EpdRecord::Find(std::string_view opcode) const {
  const auto found = std::ranges::find(operations, opcode, &Operation::opcode);
  return found == operations.end() ? nullptr : &*found;
}

std::optional<std::string> EpdRecord::FirstOperand(std::string_view opcode) const {
  const Operation* operation = Find(opcode);
  if (operation == nullptr || operation->operands.empty()) return std::nullopt;
  return operation->operands.front().text;
}

// Text that does not start with a number reads as 0, unlike a missing operand, which gives
// nothing.
std::optional<int64_t> EpdRecord::Number(std::string_view opcode) const {
  const std::optional<std::string> text = FirstOperand(opcode);
  if (!text) return std::nullopt;
  return std::clamp<int64_t>(std::strtoll(text->c_str(), nullptr, 10), -kLargestEpdNumber,
                             kLargestEpdNumber);
}

// The operation comes by value, so its opcode stays valid while Drop erases the old entries, even
// if it was copied from one of them.
void EpdRecord::Set(Operation operation) {
  Drop(operation.opcode);
  operations.push_back(std::move(operation));
}

void EpdRecord::SetSymbol(const std::string& opcode, const std::string& symbol) {
  Set({opcode, {Operand{symbol}}});
}

void EpdRecord::SetNumber(const std::string& opcode, int64_t number) {
  SetSymbol(opcode, std::to_string(number));
}

void EpdRecord::Drop(std::string_view opcode) {
  std::erase_if(operations, [&](const Operation& operation) { return operation.opcode == opcode; });
}

std::optional<EpdRecord> EPDDecode(std::string_view line) {
  Scanner scanner(line);
  // Braces guarantee that the four calls run from left to right, which the order of the fields
  // depends on. Fields missing from a short line come out empty and fail the checks below.
  EpdRecord record{scanner.TakeSymbol(), scanner.TakeSymbol(), scanner.TakeSymbol(),
                   scanner.TakeSymbol()};
  if (!IsPlacement(record.placement) || (record.side != "w" && record.side != "b") ||
      !IsCastlingField(record.castling) || !IsEnPassantField(record.en_passant)) {
    return std::nullopt;
  }
  while (!scanner.AtEnd()) {
    // Stray semicolons between operations are skipped, so TakeOperation never starts on one.
    if (scanner.TakeSemicolon()) continue;
    std::optional<Operation> operation = TakeOperation(scanner);
    if (!operation) return std::nullopt;
    record.operations.push_back(std::move(*operation));
  }
  return record;
}

std::string EPDEncode(const EpdRecord& record) {
  std::string line =
      record.placement + ' ' + record.side + ' ' + record.castling + ' ' + record.en_passant;
  for (const auto& [opcode, operands] : record.operations) {
    line += ' ' + opcode;
    for (const auto& [text, quoted] : operands) line += quoted ? " \"" + text + '"' : ' ' + text;
    line += ';';
  }
  return line;
}

// Capitals precede small letters in ASCII, so "qkQK" becomes "KQkq". The sorts of operations and
// operands are stable: operations that share an opcode keep their order.
void EPDNormalize(EpdRecord& record) {
  std::ranges::sort(record.castling);
  std::ranges::stable_sort(record.operations, {}, &Operation::opcode);
  for (auto& [opcode, operands] : record.operations) {
    if (opcode == "am" || opcode == "bm") std::ranges::stable_sort(operands, {}, &Operand::text);
  }
}

// The fifty-move count is not carried over; a caller who needs it must set "hmvc".
EpdRecord RecordOf(const Setup& setup) {
  const Words fields = ReadParse(FenText(setup, 1));
  return {fields[0], fields[1], fields[2], fields[3]};
}

std::optional<Setup> EPDRealize(const EpdRecord& record) {
  std::optional<Setup> setup = ParseFen(
      {record.placement, record.side, record.castling, record.en_passant}, Report::kSilent);
  // The count is clamped before it is narrowed to eight bits, where 300 would turn into 44.
  // Without "hmvc" it is 0.
  if (setup) {
    setup->state.fifty_move_count = static_cast<uint8_t>(
        std::clamp<int64_t>(record.Number("hmvc").value_or(0), 0, kMaxFiftyMoveCount));
  }
  return setup;
}

}  // namespace plovix
