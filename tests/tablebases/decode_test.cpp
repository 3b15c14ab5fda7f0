/*
 * Expands what the tests' own compressor has packed, and gives the decoder hand-made codes,
 * headers and damaged files that it must accept or refuse. ParseHeader comes first and fills the
 * Decoder with what do_decode needs for each block. Hand-made bits are written by BitWriter and
 * read from the highest bit of each byte down. Wherever a header is changed, SealHeader renews its
 * checksum, so that the checks behind the checksum are reached.
 */
#include "tablebases/decode.h"

#include <random>

#include <gmock/gmock.h>

#include "tables/compressor.h"

namespace plovix::test {
namespace {

using testing::ElementsAre;

// Nothing if the file or any block of it is refused.
std::optional<std::string> Expand(const std::string& file) {
  Decoder decoder;
  if (ParseHeader(decoder, BytesOf(file)) != DecodeError::kNone) return std::nullopt;
  std::string data;
  for (size_t block = 0; block < decoder.BlockCount(); ++block) {
    // Without this a damaged offset or length would carry the iterators below past the end of the
    // file.
    if (decoder.Offset(block) + decoder.PackedLength(block) > file.size()) return std::nullopt;
    // Copies of the exact size, so that the sanitizer sees any step outside them.
    const auto start = file.begin() + decoder.Offset(block);
    const std::vector<uint8_t> packed(start, start + decoder.PackedLength(block));
    std::vector<uint8_t> output(decoder.Length(block));
    if (!do_decode(decoder, packed, output)) return std::nullopt;
    data.append(output.begin(), output.end());
  }
  return data;
}

// Runs and repeats of all lengths, among bytes so unevenly frequent that some get long codes.
std::string VariedData(size_t size) {
  std::mt19937 random(1);
  std::string data = "start";
  while (data.size() < size) {
    // Byte 0 comes half the time, 1 a quarter, 2 an eighth and so on.
    data += static_cast<char>(std::countr_zero(random()));
    if (random() % 50 != 0) continue;
    // Distance 1 repeats a single byte, the others a short pattern. The five letters of "start"
    // make even distance 5 valid from the beginning.
    const size_t distance = 1 + random() % 5;
    // The bound is a power of two from 2 to 1024, so short repeats are common and the longest has
    // 1023 bytes.
    for (int left = random() % (2 << random() % 10); left > 0; --left) {
      data += data[data.size() - distance];
    }
  }
  return data.substr(0, size);
}

std::string Noise(size_t size) {
  std::mt19937 random(2);
  std::string data(size, 0);
  for (char& c : data) c = static_cast<char>(random());
  return data;
}

// The common CRC-32 of "abc" is 0x352441C2, so a routine from a library cannot take the place of
// this one.
TEST(Decode, ChecksumIsTheFormatsOwn) { EXPECT_EQ(CRC32(BytesOf("abc")), 0xCADBBEC2); }

TEST(Decode, ExpandsWhatWasCompressed) {
  for (const std::string& data : {
           // The sizes cover a last block that is partly filled, whole blocks, noise that hardly
           // shrinks between data that does, a single byte after three blocks, and a single byte
           // alone.
           VariedData(400001),
           VariedData(2 * kTbBlockBytes),
           VariedData(50000) + Noise(20 * kTbBlockBytes) + VariedData(9000),
           std::string(3 * kTbBlockBytes + 1, 'x'),
           std::string("x"),
       }) {
    EXPECT_TRUE(Expand(Compress(data)) == data) << data.size();
  }
}

TEST(Huffman, CodesAreCanonicalAndMustBeComplete) {
  HuffmanTable table;
  std::vector<uint16_t> lengths = {0, 0, 0, 0, 0, 0, 0, 1, 2, 2};
  ASSERT_TRUE(huffman_decode_create(table, lengths));
  // Shorter codes come first, and equal lengths go by symbol number: 7 is 0, 8 is 10 and 9 is 11.
  const std::string bits = BitWriter().Put(0b11'0'10, 5).bytes;
  BitReader reader(BytesOf(bits));
  EXPECT_THAT((std::array{table.Decode(reader), table.Decode(reader), table.Decode(reader)}),
              ElementsAre(9, 7, 8));

  // The longest codes there are, the last of them for symbol 0.
  lengths = {31};
  // Symbol n from 1 on gets length 32 - n, so symbol 18 has 14 bits. Symbols 0 and 1 share length
  // 31 and differ in the last bit, which makes the code complete.
  for (uint16_t length = 31; length > 0; --length) lengths.push_back(length);
  ASSERT_TRUE(huffman_decode_create(table, lengths));
  const std::string long_bits = BitWriter().Put(~1U, 31).Put(~0U, 31).Put(~1U, 14).bytes;
  reader = BitReader(BytesOf(long_bits));
  EXPECT_THAT((std::array{table.Decode(reader), table.Decode(reader), table.Decode(reader)}),
              ElementsAre(0, 1, 18));

  // Lengths 1, 2 use three quarters of the code space, 2, 2 half of it, and 1, 1, 1 one and a half
  // times all of it. Length 32 is over the limit of 31.
  for (auto bad : {std::vector<uint16_t>{1, 2}, {1, 1, 1}, {0, 2}, {1, 32}, {2, 2}}) {
    EXPECT_FALSE(huffman_decode_create(table, bad)) << testing::PrintToString(bad);
  }
}

TEST(Huffman, ReadsListsOfLengths) {
  // A first bit of 1 means that all lengths are zero. Otherwise five bits give the width of each
  // number, and a number 0 is followed by four bits holding the run of zeros less one. The second
  // case has width 2: 3, then 0 with 1 for two zeros, then 1. The fourth is refused for a run of
  // five in a list of four, the last for its width of 17.
  const struct {
    BitWriter bits;
    std::optional<std::vector<uint16_t>> lengths;
  } cases[] = {
      {BitWriter().Put(1, 1), {{0, 0, 0, 0}}},
      {BitWriter().Put(2, 6).Put(3, 2).Put(0, 2).Put(1, 4).Put(1, 2), {{3, 0, 0, 1}}},
      {BitWriter().Put(0, 6).Put(3, 4), {{0, 0, 0, 0}}},
      {BitWriter().Put(0, 6).Put(4, 4), std::nullopt},
      {BitWriter().Put(17, 6).Put(0, 17).Put(3, 4), std::nullopt},
  };
  for (const auto& [bits, expected] : cases) {
    BitReader reader(BytesOf(bits.bytes));
    // The nines would show any entry that the reader leaves unwritten.
    std::vector<uint16_t> lengths(4, 9);
    const bool read = huffman_read_length(reader, lengths);
    EXPECT_EQ(read ? std::optional(lengths) : std::nullopt, expected);
  }
}

TEST(Decode, MatchesStayInsideTheBlockAndBitsInsideTheData) {
  // Codes of two bits: a literal, 4 bytes from 1 back, 16 or 17 from 2 back, 1 from no distance.
  Decoder decoder;
  std::vector<uint16_t> lengths(kMaxSymbols);
  // A match symbol is 256, plus 32 times the place of its distance, plus a length code. So 256 + 3
  // means 4 bytes at the first distance, and code 15 takes one more bit to choose between 16 and
  // 17.
  lengths['a'] = lengths[256 + 3] = lengths[256 + 32 + 15] = lengths[256 + 64] = 2;
  ASSERT_TRUE(huffman_decode_create(decoder.code, lengths));
  decoder.distances = {1, 2, 0};
  // 00 01 00 00 gives 1 + 4 + 1 + 1 = 7 bytes, and an eighth finds no bits left. 00 00 10 1 gives
  // 2 + 17 = 19, and in a block of 10 that match is cut at the block's end. Matches that reach
  // back before the first byte are refused, and so is distance 0.
  const struct {
    uint8_t packed;
    size_t length;
    bool sound;
  } cases[] = {
      {0b00'01'00'00, 7, true},    {0b00'01'00'00, 8, false},  {0b00'00'10'1'0, 19, true},
      {0b00'00'10'0'0, 19, false}, {0b00'00'10'1'0, 10, true}, {0b01'00'00'00, 4, false},
      {0b00'10'1'000, 10, false},  {0b00'11'00'00, 3, false},
  };
  for (const auto& [packed, length, sound] : cases) {
    std::vector<uint8_t> output(length);
    EXPECT_EQ(do_decode(decoder, {&packed, 1}, output), sound) << +packed << " " << length;
    if (sound) {
      EXPECT_THAT(output, testing::Each('a'));
    }
  }
}

TEST(Decode, RefusesBadHeaders) {
  const std::string file = Compress(VariedData(20000));
  const struct {
    size_t offset;
    std::string bytes;
  } changes[] = {
      {64, {0, 0, 0, 83}},    // the header's length: less than its fixed part
      {64, {0, 0, 0, 120}},   // too short for the distances and the code
      {70, {17}},             // the block size
      {71, {23}},             // the number of distances
      {72, {0, 0, 0, 0}},     // the number of blocks
      {72, {0x20, 0, 0, 3}},  // so many that eight times as many wraps round
      {79, {0}},              // the format
  };
  Decoder decoder;
  for (const auto& [offset, bytes] : changes) {
    std::string damaged = std::string(file).replace(offset, bytes.size(), bytes);
    SealHeader(damaged);
    EXPECT_EQ(ParseHeader(decoder, BytesOf(damaged)), DecodeError::kFileBroken) << offset;
  }
  // The new banner has 18 characters like the part it replaces, so every later field keeps its
  // offset. It is refused for the stale checksum, not for its wording.
  std::string other_banner = "another compressor" + file.substr(18);
  EXPECT_EQ(ParseHeader(decoder, BytesOf(other_banner)), DecodeError::kFileBroken);
  SealHeader(other_banner);
  EXPECT_EQ(ParseHeader(decoder, BytesOf(other_banner)), DecodeError::kNone);
}

// Mostly for the sanitizers.
TEST(Decode, SurvivesRandomDamage) {
  const std::string file = Compress(VariedData(3000), 10);
  std::mt19937 random(3);
  int expanded = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    std::string damaged = file;
    for (int flips = 1 + trial % 3; flips > 0; --flips) {
      damaged[64 + random() % (file.size() - 64)] ^= static_cast<char>(1 << random() % 8);
    }
    SealHeader(damaged);
    expanded += Expand(damaged) ? 1 : 0;
  }
  // Damaged data may still expand to other bytes, which counts here. Both outcomes must occur, or
  // the trials would have missed one of the two paths.
  EXPECT_THAT(expanded, testing::AllOf(testing::Gt(0), testing::Lt(3000)));
}

}  // namespace
}  // namespace plovix::test
