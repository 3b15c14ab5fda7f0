/*
 * Turns engine numbers into text for people, and typed times back into numbers. Nearly all of it
 * goes through Format, which sizes its string to fit, so no result is cut off. Scores come in from
 * the view of `side` and are turned to White's before their sign is shown.
 */
#include "console/format.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "console/print.h"
#include "console/words.h"

namespace plovix {
namespace {

constexpr int kMinute = 6000;

// Beyond kMate there is no distance to show, so that case comes first. A value 6 below kMate gives
// "Mat03", with a minus in front when Black wins.
std::string MateText(int value, Side side) {
  const bool white_wins = SeenBy(side, value) > 0;
  if (std::abs(value) > kMate) return white_wins ? "+infnty" : "-infnty";
  const std::string sign = white_wins ? "" : "-";
  if (value == kMateInOne || value == kCheckmated) return sign + "Mate";
  return sign + Format("Mat%.2d", (kMate - std::abs(value)) / 2);
}

}  // namespace

std::string Format(const char* format, ...) {
  va_list values;
  va_start(values, format);
  std::string text = FormatList(format, values);
  va_end(values);
  return text;
}

std::string FormatList(const char* format, va_list values) {
  va_list measured;
  // Measuring uses up the argument list, so it works on a copy and leaves `values` for the real
  // pass. A format error gives a negative length, which becomes an empty string.
  va_copy(measured, values);
  const int length = std::vsnprintf(nullptr, 0, format, measured);
  va_end(measured);
  std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, values);
  return text;
}

std::string DisplayTime(int centiseconds) {
  return Format("%6s", DisplayTimeKibitz(centiseconds).c_str());
}

std::string DisplayTimeKibitz(int centiseconds) {
  if (centiseconds < kMinute) return Format("%.2f", centiseconds / 100.0);
  // 9050 centiseconds are 90 whole seconds and give "1:30"; the fraction is dropped.
  return Format("%d:%02d", centiseconds / kMinute, centiseconds / 100 % 60);
}

std::string DisplayHHMM(int centiseconds) {
  const int minutes = std::max(centiseconds, 0) / kMinute;
  return Format("%3d:%02d", minutes / 60, minutes % 60);
}

std::string DisplayKM(uint64_t count) {
  if (count < 1000) return Format("%" PRIu64, count);
  // Thousands are cut off, so 1999 gives "1K", while millions are rounded to one decimal.
  if (count < 1000000) return Format("%" PRIu64 "K", count / 1000);
  return Format("%.1fM", static_cast<double>(count) / 1e6);
}

std::string PrintKM(uint64_t size, Units units) {
  const auto kilo = static_cast<uint64_t>(units);
  const uint64_t mega = kilo * kilo;
  // In binary units, 3145728 gives "3M", but 1572864 is one and a half and gives "1536K".
  if (size >= mega && size % mega == 0) return Format("%4" PRIu64 "M", size / mega);
  if (size >= kilo) return Format("%4" PRIu64 "K", size / kilo);
  return Format("%5" PRIu64, size);
}

std::string DisplayEvaluation(int value, Side side) {
  if (std::abs(value) < kMateThreshold) return Format("%7.2f", SeenBy(side, value) / 100.0);
  return Format(std::abs(value) > kMate ? " %s" : "%7s", MateText(value, side).c_str());
}

std::string DisplayEvaluationKibitz(int value, Side side) {
  if (std::abs(value) < kMateThreshold) return Format("%+.2f", SeenBy(side, value) / 100.0);
  return MateText(value, side);
}

int ParseTime(std::string_view text) {
  int total = 0;
  int number = 0;
  for (const char c : text) {
    if (IsDigit(c)) {
      // Multiplied in 64 bits and then saturated, so that a long row of digits cannot overflow.
      number = Saturate(int64_t{number} * 10 + (c - '0'));
    } else if (c == ':') {
      // Each colon moves what came before up by sixty: "1:30:00" goes from 1 to 90 to 5400.
      total = Saturate(int64_t{total} * 60 + number);
      number = 0;
    } else {
      Print(kAlways, "illegal character in time, please re-enter\n");
    }
  }
  return Saturate(int64_t{total} * 60 + number);
}

}  // namespace plovix
