// Numbers as text: times, sizes, counts and scores.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

#include "plovix/chess.h"

namespace plovix {

[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string FormatList(const char* format, va_list values);

// Centiseconds as seconds below a minute, else as minutes and seconds: in six columns, or bare.
std::string DisplayTime(int centiseconds);
std::string DisplayTimeKibitz(int centiseconds);

// Centiseconds as hours and minutes.
std::string DisplayHHMM(int centiseconds);

// A count, rounded to thousands or millions.
std::string DisplayKM(uint64_t count);

enum class Units : uint64_t { kDecimal = 1000, kBinary = 1024 };

// A size in five columns; in millions only where that is exact.
std::string PrintKM(uint64_t size, Units units);

// The value of `side`, shown from White's side: in seven columns, or bare and always signed.
std::string DisplayEvaluation(int value, Side side);
std::string DisplayEvaluationKibitz(int value, Side side);

// Digits with colons that count sixty each, so "1:30" is 90. The caller knows the unit.
int ParseTime(std::string_view text);

}  // namespace plovix
