/*
 * Judges analysed records by comparing the move found with the moves to find or to avoid. Scoring
 * a file passes its records one by one to a judge, which adds their effort to the total and to
 * either the solved or the unsolved tally. Moves are compared as text first and then as moves on
 * the board, so differing spellings can still agree.
 */
#include "epdkit/score.h"

#include <algorithm>

#include "epdkit/files.h"
#include "epdkit/moves.h"

namespace plovix {
namespace {

// Any higher "ce" is a forced mate.
constexpr int kLargestEvaluation = 30719;

// The order is one of preference: "sv" and "sm" count only if neither "pv" nor "pm" has an
// operand.
std::optional<std::string> MoveFound(const EpdRecord& record) {
  for (const char* opcode : {"pv", "pm", "sv", "sm"}) {
    if (std::optional<std::string> move = record.FirstOperand(opcode)) return move;
  }
  return std::nullopt;
}

// Suites are careless with check marks and disambiguation, so another spelling counts too.
bool IsAmong(const std::string& text, const Operation& listed, const EpdRecord& record) {
  const std::optional<Setup> setup = EPDRealize(record);
  const MoveWord move = setup ? EPDSANDecodeAux(*setup, text) : kNoMove;
  return std::ranges::any_of(listed.operands, [&](const Operand& operand) {
    // If the position is not legal or the text names no move, `move` is kNoMove. Then only equal
    // text counts and `setup` is not dereferenced.
    return operand.text == text ||
           (move != kNoMove && EPDSANDecodeAux(*setup, operand.text) == move);
  });
}

void Count(const EpdRecord& record, Tally& tally) {
  ++tally.records;
  for (size_t effort = 0; effort < kEffortOpcodes.size(); ++effort) {
    // Both summands lie within half the int64_t range, so the sum cannot overflow; the clamp
    // restores that bound for the next record.
    const int64_t sum = tally.sums[effort] + record.Number(kEffortOpcodes[effort]).value_or(0);
    tally.sums[effort] = std::clamp(sum, -kLargestEpdNumber, kLargestEpdNumber);
  }
}

void Judge(const EpdRecord& record, SuiteScore& score) {
  const Operation* avoid = record.Find("am");
  const Operation* best = record.Find("bm");
  const std::optional<std::string> move = MoveFound(record);
  if (!move || (avoid == nullptr && best == nullptr)) return;
  // With both "am" and "bm" present, the move must pass both tests.
  const bool solved = (avoid == nullptr || !IsAmong(*move, *avoid, record)) &&
                      (best == nullptr || IsAmong(*move, *best, record));
  Count(record, score.total);
  Count(record, solved ? score.solved : score.unsolved);
  for (size_t effort = 0; effort < kEffortOpcodes.size(); ++effort) {
    // One record without the opcode clears the flag for good, since its effort went into the sums
    // as 0.
    if (!record.Number(kEffortOpcodes[effort])) score.known[effort] = false;
  }
}

}  // namespace

std::optional<SuiteScore> EPDScoreFile(File input) {
  SuiteScore score;
  const FileResult result = ForEachRecord(std::move(input), [&](const EpdRecord& record) {
    Judge(record, score);
    return true;
  });
  if (result != FileResult::kDone) return std::nullopt;
  return score;
}

// Only "pv" is asked for the move here. A "ce" of 30719 is not yet a mate, 30720 is.
std::optional<std::string> CookOf(const EpdRecord& record) {
  const Operation* best = record.Find("bm");
  std::optional<std::string> move = record.FirstOperand("pv");
  const bool mates = record.Number("ce").value_or(0) > kLargestEvaluation;
  if (!mates || !move || best == nullptr || IsAmong(*move, *best, record)) return std::nullopt;
  return move;
}

}  // namespace plovix
