/*
 * Stores move texts in memory by ply and mirrors them in the history file, where move number and
 * side choose the place.
 */
#include "game/history.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "console/format.h"
#include "console/print.h"

namespace plovix {
namespace {

constexpr long kSlotBytes = 10;

std::vector<std::string> slots;

}  // namespace

void WriteHistory(int ply, int move_number, std::string_view text) {
  slots.resize(std::max<size_t>(slots.size(), ply + 1));
  slots[ply] = text;
  // Black's move 12, an odd ply, takes slot 2 * 11 + 1 = 23, which starts at byte 230.
  const long slot = 2L * (move_number - 1) + ply % 2;
  if (!history_file || std::fseek(history_file.get(), slot * kSlotBytes, SEEK_SET) != 0) return;
  const std::string slot_text = Format("%9s\n", slots[ply].c_str());
  history_file.Write(slot_text);
  CountWrittenBytes(slot_text.size());
  history_file.Flush();
}

std::string ReadHistory(int ply) {
  return ply >= 0 && ply < static_cast<int>(slots.size()) ? slots[ply] : "";
}

void ClearHistory() { slots.clear(); }

}  // namespace plovix
