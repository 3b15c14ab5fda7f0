// The bit streams and canonical Huffman codes of compressed table files. Any bytes at all are safe
// to read.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "plovix/chess.h"

namespace plovix {

// Reads bits from the most significant down. Past the end it reads zeros, and says so when asked.
class BitReader {
 public:
  explicit BitReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // Up to 32 bits.
  uint32_t Peek(int bits) {
    if (count_ < bits) Refill();
    return static_cast<uint32_t>(window_ >> 32 >> (32 - bits));
  }

  // No more than were peeked at.
  void Skip(int bits) {
    window_ <<= bits;
    count_ -= bits;
  }

  uint32_t Read(int bits) {
    const uint32_t value = Peek(bits);
    Skip(bits);
    return value;
  }

  void AlignToByte() { Skip(count_ % 8); }
  bool Overrun() const { return position_ - count_ / 8 > bytes_.size(); }

 private:
  void Refill() {
    for (; count_ <= 56; count_ += 8, ++position_) {
      if (position_ < bytes_.size()) window_ |= uint64_t{bytes_[position_]} << (56 - count_);
    }
  }

  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
  uint64_t window_ = 0;  // the next bit on top
  int count_ = 0;
};

inline constexpr int kMaxSymbols = 1024;

// By symbol: the length of its code, or 0 for a symbol that is not used.
using CodeLengths = std::span<uint16_t>;

// One look-up decodes a short code. A longer one goes on in a tree, a bit at a time.
struct HuffmanTable {
  static constexpr int kDirectBits = 13;
  static constexpr int kLengthBits = 5;

  // A direct entry is the symbol above the length of its code, a tree entry the symbol alone. An
  // entry -t of either kind leads to entries t and t + 1.
  std::array<int16_t, (1 << kDirectBits) + 2 * kMaxSymbols> entries;

  int Decode(BitReader& reader) const {
    int entry = entries[reader.Peek(kDirectBits)];
    if (entry >= 0) [[likely]] {
      reader.Skip(entry % (1 << kLengthBits));
      return entry >> kLengthBits;
    }
    reader.Skip(kDirectBits);
    while (entry < 0) entry = entries[reader.Read(1) - entry];
    return entry;
  }
};

// False for a run that passes the end of `lengths`, or a field that makes no sense.
bool huffman_read_length(BitReader& reader, CodeLengths lengths);

// False unless the lengths fill a prefix code exactly. A code of no symbol decodes as symbol 0, and
// one of a single symbol as that; both take no bits.
bool huffman_decode_create(HuffmanTable& table, CodeLengths lengths);

}  // namespace plovix
