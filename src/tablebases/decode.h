// The reader of compressed table files: blocks compressed one by one, with one Huffman code over
// literals and back-references, behind a header that holds the code and the blocks' lengths.
// Nothing in a file is trusted.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/file.h"
#include "tablebases/huffman.h"

namespace plovix {

// The only block size that tables are read with.
inline constexpr size_t kTbBlockBytes = 8192;

// kShortRead: the file ends before the header that it announces does.
enum class DecodeError { kNone, kReadError, kShortRead, kOutOfMemory, kFileBroken };

// What the header of a file says, which is all it takes to find and expand any block.
struct Decoder {
  static constexpr size_t kAnchorSpacing = 16;

  HuffmanTable code;
  std::array<uint16_t, 24> distances;
  size_t block_size;
  size_t last_block_length;
  // Offsets for every block would take four times the memory, and a file has up to a million.
  std::vector<uint64_t> anchors;         // the offset of every sixteenth block
  std::vector<uint16_t> packed_lengths;  // each less one, so that a block of 65536 bytes fits

  size_t BlockCount() const { return packed_lengths.size(); }
  uint64_t ExpandedSize() const { return (BlockCount() - 1) * block_size + last_block_length; }

  // Where a block lies in the file, and how long it is once expanded.
  uint64_t Offset(size_t block) const;
  size_t PackedLength(size_t block) const { return packed_lengths[block] + size_t{1}; }
  size_t Length(size_t block) const {
    return block + 1 == BlockCount() ? last_block_length : block_size;
  }
};

// Not the usual checksum of that name: its table is built with the opposite test of the low bit.
uint32_t CRC32(std::span<const uint8_t> bytes);

// From the start of a file, in memory or on disk. After an error the decoder is of no use.
DecodeError ParseHeader(Decoder& decoder, std::span<const uint8_t> bytes);
DecodeError comp_open_file(Decoder& decoder, const File& file);

// The packed bytes of a block, read into `buffer`. Nothing if the file does not have them all.
std::optional<std::span<const uint8_t>> comp_read_block(std::span<uint8_t> buffer,
                                                        const Decoder& decoder, const File& file,
                                                        size_t block);

// Expands a block into `output`, which has exactly the block's length. False if it is damaged.
bool do_decode(const Decoder& decoder, std::span<const uint8_t> packed, std::span<uint8_t> output);

}  // namespace plovix
