#include "tablebases/huffman.h"

#include <algorithm>
#include <numeric>

namespace plovix {
namespace {

constexpr int kMaxCodeLength = 31;
constexpr int kDirectBits = HuffmanTable::kDirectBits;

// A long list of lengths is itself coded, with two codes of this many symbols. The lower half of
// each stands for plain values, the upper half for longer forms.
constexpr size_t kNestedSymbols = 64;
constexpr int kPlainValues = 32;

bool ReadPlainLengths(BitReader& reader, CodeLengths lengths) {
  constexpr int kWidthBits = 5, kMaxWidth = 16, kZeroRunBits = 4;
  const int width = static_cast<int>(reader.Read(kWidthBits));
  if (width > kMaxWidth) return false;
  size_t next = 0;
  while (next < lengths.size()) {
    lengths[next] = static_cast<uint16_t>(reader.Read(width));
    next += lengths[next] == 0 ? 1 + reader.Read(kZeroRunBits) : 1;
  }
  return next == lengths.size();
}

uint64_t ReadRepeatCount(BitReader& reader, const HuffmanTable& code) {
  const int symbol = code.Decode(reader);
  if (symbol < kPlainValues) return symbol + 2;
  const int bits = symbol - kPlainValues;
  return (uint64_t{1} << bits) + reader.Read(bits) + kPlainValues + 1;
}

bool ReadCodedLengths(BitReader& reader, CodeLengths lengths) {
  std::array<uint16_t, 2 * kNestedSymbols> nested;
  HuffmanTable value_code;
  HuffmanTable count_code;
  if (!huffman_read_length(reader, nested) ||
      !huffman_decode_create(value_code, CodeLengths(nested).first(kNestedSymbols)) ||
      !huffman_decode_create(count_code, CodeLengths(nested).last(kNestedSymbols))) {
    return false;
  }
  while (!lengths.empty()) {
    const int symbol = value_code.Decode(reader);
    const uint64_t count = symbol < kPlainValues ? 1 : ReadRepeatCount(reader, count_code);
    if (count > lengths.size()) return false;
    std::ranges::fill(lengths.first(count), symbol % kPlainValues);
    lengths = lengths.subspan(count);
  }
  return true;
}

// Codes are held in the top bits of a word, so this is the distance from one to the next.
constexpr uint64_t CodeSpan(int length) { return uint64_t{1} << (kMaxCodeLength - length); }

// `free_entry` is the first entry of the tree not yet in use. An entry that is still 0 on the way
// to a leaf has no branches yet.
void AddCode(HuffmanTable& table, int& free_entry, int symbol, uint64_t code, int length) {
  int16_t* entry = &table.entries[code / CodeSpan(kDirectBits)];
  if (length <= kDirectBits) {
    std::fill_n(entry, 1 << (kDirectBits - length), symbol << HuffmanTable::kLengthBits | length);
    return;
  }
  for (int bit = kDirectBits + 1; bit <= length; ++bit) {
    if (*entry == 0) {
      *entry = static_cast<int16_t>(-free_entry);
      free_entry += 2;
    }
    entry = &table.entries[code / CodeSpan(bit) % 2 - *entry];
  }
  *entry = static_cast<int16_t>(symbol);
}

}  // namespace

bool huffman_read_length(BitReader& reader, CodeLengths lengths) {
  std::ranges::fill(lengths, 0);
  if (const bool all_zero = reader.Read(1) != 0; all_zero) return true;
  return lengths.size() <= 2 * kNestedSymbols ? ReadPlainLengths(reader, lengths)
                                              : ReadCodedLengths(reader, lengths);
}

bool huffman_decode_create(HuffmanTable& table, CodeLengths lengths) {
  std::array<uint64_t, kMaxCodeLength + 2> next_code{};  // by length
  int used = 0;
  int last_used = 0;
  for (int symbol = 0; symbol < std::ssize(lengths); ++symbol) {
    const int length = lengths[symbol];
    if (length > kMaxCodeLength) return false;
    if (length == 0) continue;
    next_code[length + 1] += CodeSpan(length);
    ++used;
    last_used = symbol;
  }
  if (used <= 1) {
    table.entries.fill(static_cast<int16_t>(last_used << HuffmanTable::kLengthBits));
    return lengths[last_used] <= 1;
  }

  // Shorter codes come first, and within one length the lower symbols.
  std::partial_sum(next_code.begin(), next_code.end(), next_code.begin());
  if (next_code.back() != CodeSpan(0)) return false;
  table.entries.fill(0);
  int free_entry = 1 << kDirectBits;
  for (int symbol = 0; symbol < std::ssize(lengths); ++symbol) {
    const int length = lengths[symbol];
    if (length == 0) continue;
    AddCode(table, free_entry, symbol, next_code[length], length);
    next_code[length] += CodeSpan(length);
  }
  return true;
}

}  // namespace plovix
