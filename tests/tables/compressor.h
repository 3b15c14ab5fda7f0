// A plain writer of compressed table files, for the reader to be tested against.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace plovix::test {

// Bits from the most significant down; the last byte is padded with zeros.
struct BitWriter {
  std::string bytes;
  int spare_bits = 0;

  BitWriter& Put(uint32_t value, int bits);
};

// A whole file, in blocks of 2^block_bits bytes. Blocks that do not shrink are stored.
std::string Compress(std::string_view data, int block_bits = 13);

// Makes the header's checksum fit again after a change to the header.
void SealHeader(std::string& file);

inline std::span<const uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace plovix::test
