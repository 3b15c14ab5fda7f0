/*
 * Reads the header of a compressed table file into a Decoder, then uses it to fetch and expand
 * single blocks. CheckFixedPart runs on both ways in: comp_open_file needs it to learn how much to
 * read before it hands the header to ParseHeader. A caller passes the bytes from comp_read_block
 * to do_decode, with an output of Decoder::Length bytes. Both take the decoder as const, so blocks
 * can be read in any order.
 */
#include "tablebases/decode.h"

#include <algorithm>
#include <cstring>

#include "platform/memory.h"

namespace plovix {
namespace {

// The fixed part of the header; numbers are big-endian. It begins with the compressor's banner,
// which only the checksum looks at.
constexpr size_t kHeaderLengthAt = 64;
constexpr size_t kBlockBitsAt = 70;
constexpr size_t kDistanceCountAt = 71;
constexpr size_t kBlockCountAt = 72;
constexpr size_t kFormatAt = 76;
constexpr size_t kFixedBytes = 80;

constexpr uint32_t kFormat = 0x004001F5;
constexpr int kMaxBlockBits = 16;
constexpr size_t kUnusedBytesPerBlock = 8;  // between the fixed part and the bit stream
constexpr size_t kChecksumBytes = 4;        // at the header's end

constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t byte = 0; byte < table.size(); ++byte) {
    uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc % 2 == 0 ? 0xEDB88320 : 0);
    table[byte] = crc;
  }
  return table;
}();

uint32_t WordAt(std::span<const uint8_t> bytes, size_t offset) {
  return BitReader(bytes.subspan(offset)).Read(32);
}

// `start` is the beginning of a file of that size.
DecodeError CheckFixedPart(std::span<const uint8_t> start, uint64_t file_size) {
  if (start.size() < kFixedBytes) return DecodeError::kReadError;
  const uint32_t header_length = WordAt(start, kHeaderLengthAt);
  // 24 distances with 32 length codes each and 256 literals make 1024 symbols, which is
  // kMaxSymbols, so no symbol of the code can index past the distances.
  if (start[kBlockBitsAt] > kMaxBlockBits || header_length < kFixedBytes + kChecksumBytes ||
      start[kDistanceCountAt] != std::tuple_size_v<decltype(Decoder::distances)> ||
      WordAt(start, kFormatAt) != kFormat) {
    return DecodeError::kFileBroken;
  }
  return header_length > file_size ? DecodeError::kShortRead : DecodeError::kNone;
}

// Each length is `bits` wide, and 0 stands for a whole block, which would need one bit more: with
// 16 bits, 0 means 65536 and is kept as 65535. The blocks lie one after the other from `offset`,
// so a running sum gives the anchors.
void ReadBlockIndex(Decoder& decoder, BitReader& reader, int bits, size_t blocks, uint64_t offset) {
  decoder.block_size = size_t{1} << bits;
  const auto read_length = [&] {
    const size_t length = reader.Read(bits);
    return length == 0 ? decoder.block_size : length;
  };
  decoder.anchors.clear();
  decoder.packed_lengths.resize(blocks);
  for (size_t block = 0; block < blocks; ++block) {
    if (block % Decoder::kAnchorSpacing == 0) decoder.anchors.push_back(offset);
    decoder.packed_lengths[block] = static_cast<uint16_t>(read_length() - 1);
    offset += decoder.PackedLength(block);
  }
  decoder.last_block_length = read_length();
}

// The symbols after the literals: one for each distance and length code.
constexpr int kLiterals = 256;
constexpr int kLengthCodes = 32;

// Codes 0 to 14 are the lengths 1 to 15. Each later code covers twice as many as the one before,
// without a gap: 15 reads one bit for 16 or 17, 16 reads two bits for 18 to 21.
size_t ReadMatchLength(BitReader& reader, int length_code) {
  constexpr int kLastShortCode = 14;
  if (length_code <= kLastShortCode) return length_code + 1;
  const int bits = length_code - kLastShortCode;
  return (size_t{1} << bits) + reader.Read(bits) + kLastShortCode;
}

// A match may overlap its own output, and so repeat it: what has been written doubles each time.
void CopyMatch(uint8_t* to, size_t distance, size_t length) {
  // `from` stays put while `to` moves on, so `distance` remains the gap between them and no memcpy
  // overlaps. Distance 3 and length 10 copy 3, 6 and 1 bytes.
  const uint8_t* from = to - distance;
  for (; length > distance; distance *= 2) {
    std::memcpy(to, from, distance);
    to += distance;
    length -= distance;
  }
  std::memcpy(to, from, length);
}

}  // namespace

uint64_t Decoder::Offset(size_t block) const {
  // Block 35 starts from anchor 2, which is block 32, and adds the lengths of blocks 32 to 34.
  uint64_t offset = anchors[block / kAnchorSpacing];
  for (size_t before = block - block % kAnchorSpacing; before < block; ++before) {
    offset += PackedLength(before);
  }
  return offset;
}

uint32_t CRC32(std::span<const uint8_t> bytes) {
  // The table's entry for 0 is not 0, so even leading zero bytes change a sum that starts at 0.
  uint32_t crc = 0;
  for (const uint8_t byte : bytes) crc = kCrcTable[(crc ^ byte) & 0xFF] ^ crc >> 8;
  return crc;
}

DecodeError ParseHeader(Decoder& decoder, std::span<const uint8_t> bytes) {
  if (const DecodeError error = CheckFixedPart(bytes, bytes.size()); error != DecodeError::kNone) {
    return error;
  }
  const size_t header_length = WordAt(bytes, kHeaderLengthAt);
  const auto header = bytes.first(header_length - kChecksumBytes);
  const size_t blocks = WordAt(header, kBlockCountAt);
  const uint64_t stream_start = kFixedBytes + uint64_t{blocks} * kUnusedBytesPerBlock;
  // The stream must start within the header before the index is read: this bounds `blocks`, and
  // with it the memory that ReadBlockIndex takes. With no blocks, ExpandedSize would wrap.
  if (CRC32(header) != WordAt(bytes, header.size()) || blocks == 0 ||
      stream_start > header.size()) {
    return DecodeError::kFileBroken;
  }

  BitReader reader(header.subspan(stream_start));
  const int bits = header[kBlockBitsAt];
  ReadBlockIndex(decoder, reader, bits, blocks, header_length);
  for (uint16_t& distance : decoder.distances) distance = static_cast<uint16_t>(reader.Read(bits));
  reader.AlignToByte();
  std::array<uint16_t, kMaxSymbols> lengths;
  const bool sound = huffman_read_length(reader, lengths) && !reader.Overrun() &&
                     huffman_decode_create(decoder.code, lengths);
  return sound ? DecodeError::kNone : DecodeError::kFileBroken;
}

DecodeError comp_open_file(Decoder& decoder, const File& file) {
  std::array<uint8_t, kFixedBytes> start;
  if (file.ReadAt(0, start) != start.size()) return DecodeError::kReadError;
  const DecodeError error = CheckFixedPart(start, file.Size().value_or(0));
  if (error != DecodeError::kNone) return error;

  const size_t header_length = WordAt(start, kHeaderLengthAt);
  const LargeMemory memory = WinMalloc(header_length, 0);
  if (!memory) return DecodeError::kOutOfMemory;
  const std::span header(reinterpret_cast<uint8_t*>(memory.get()), header_length);
  // A failed read leaves an empty span, which ParseHeader reports as kReadError; one that stops
  // between the fixed part and the header's end gives kShortRead.
  return ParseHeader(decoder, header.first(file.ReadAt(0, header).value_or(0)));
}

std::optional<std::span<const uint8_t>> comp_read_block(std::span<uint8_t> buffer,
                                                        const Decoder& decoder, const File& file,
                                                        size_t block) {
  if (block >= decoder.BlockCount() || decoder.PackedLength(block) > buffer.size()) {
    return std::nullopt;
  }
  const auto packed = buffer.first(decoder.PackedLength(block));
  if (file.ReadAt(decoder.Offset(block), packed) != packed.size()) return std::nullopt;
  return packed;
}

bool do_decode(const Decoder& decoder, std::span<const uint8_t> packed, std::span<uint8_t> output) {
  if (const bool stored = packed.size() == output.size(); stored) {
    std::ranges::copy(packed, output.begin());
    return true;
  }
  BitReader reader(packed);
  // Every turn writes at least one byte, so the loop ends even on damaged data. The reader
  // supplies zeros past the end, and Overrun tells afterwards.
  for (size_t done = 0; done < output.size();) {
    const int symbol = decoder.code.Decode(reader);
    if (symbol < kLiterals) {
      output[done++] = static_cast<uint8_t>(symbol);
      continue;
    }
    const int match = symbol - kLiterals;
    const size_t distance = decoder.distances[match / kLengthCodes];
    // A distance beyond what is written would read from before the output, and with 0 the loop in
    // CopyMatch would not end.
    if (distance == 0 || distance > done) return false;
    const size_t length =
        std::min(ReadMatchLength(reader, match % kLengthCodes), output.size() - done);
    CopyMatch(&output[done], distance, length);
    done += length;
  }
  return !reader.Overrun();
}

}  // namespace plovix
