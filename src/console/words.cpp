/*
 * Cuts lines into words and reads bounded numbers from them. The readers report no error: a word
 * that begins with no number gives 0, and one too large is held at the limit.
 */
#include "console/words.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace plovix {

// Only the upper end is checked, so the index must not be negative.
const std::string& Words::operator[](int index) const {
  static const std::string none;
  return index < size() ? words_[index] : none;
}

Words Words::From(int index) const {
  Words rest;
  rest.words_.assign(begin() + std::min(index, size()), end());
  return rest;
}

Words ReadParse(std::string_view line, std::string_view delimiters) {
  Words words;
  for (size_t start = line.find_first_not_of(delimiters); start != std::string_view::npos;) {
    const size_t end = line.find_first_of(delimiters, start);
    // For a last word that runs to the end of the line, `end` is npos: substr clips the count, and
    // the next search finds nothing.
    words.push_back(std::string(line.substr(start, end - start)));
    start = line.find_first_not_of(delimiters, end);
  }
  return words;
}

int StrCnt(std::string_view text) { return static_cast<int>(std::ranges::count(text, '/')); }

int Saturate(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, -kLargestNumber, kLargestNumber));
}

int RoundToInt(double value) {
  // Clamping would let a NaN through to lrint, which has no defined result for it.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::lrint(std::clamp<double>(value, -kLargestNumber, kLargestNumber)));
}

int ToInt(const std::string& word) { return Saturate(std::strtoll(word.c_str(), nullptr, 10)); }

double ToDouble(const std::string& word) {
  const double value = std::strtod(word.c_str(), nullptr);
  return std::isnan(value) ? 0 : std::clamp<double>(value, -kLargestNumber, kLargestNumber);
}

int64_t ToSize(const std::string& word) {
  constexpr int64_t kLargestSize = int64_t{1} << 60;
  int64_t size = std::strtoll(word.c_str(), nullptr, 10);
  const auto multiply = [&](int64_t factor) {
    // Clamped before the multiplication, so that the product cannot overflow: "3M" gives 3145728.
    size = std::clamp(size, -kLargestSize / factor, kLargestSize / factor) * factor;
  };
  multiply(word.find_first_of("Kk") != std::string::npos ? 1 << 10 : 1);
  multiply(word.find_first_of("Mm") != std::string::npos ? 1 << 20 : 1);
  return size;
}

}  // namespace plovix
