// Splitting lines into words, and reading numbers from words.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plovix {

// The words of a line. A word that the line does not have reads as empty.
class Words {
 public:
  using value_type = std::string;

  Words() = default;
  Words(std::initializer_list<std::string> words) : words_(words) {}

  int size() const { return static_cast<int>(words_.size()); }
  bool empty() const { return words_.empty(); }
  const std::string& operator[](int index) const;
  auto begin() const { return words_.begin(); }
  auto end() const { return words_.end(); }

  // The words from that index on.
  Words From(int index) const;

  void push_back(std::string word) { words_.push_back(std::move(word)); }

 private:
  std::vector<std::string> words_;
};

inline constexpr std::string_view kWordDelimiters = " \t;";

Words ReadParse(std::string_view line, std::string_view delimiters = kWordDelimiters);

// Whether `typed` is the keyword or a leading part of it.
inline bool OptionMatch(std::string_view keyword, std::string_view typed) {
  return keyword.starts_with(typed);
}

inline bool Mentions(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The number of slashes, by which a FEN position is recognised.
int StrCnt(std::string_view text);

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Numbers from outside are held within this, so that two of them can be added safely.
inline constexpr int kLargestNumber = 1000000000;

int Saturate(int64_t value);

// To the nearest integer, halves to even.
int RoundToInt(double value);

// The number that a word begins with, or 0. Never infinite, never not a number.
int ToInt(const std::string& word);
double ToDouble(const std::string& word);

// A number of bytes, times 1024 if the word has a K and times 1048576 if it has an M.
int64_t ToSize(const std::string& word);

}  // namespace plovix
