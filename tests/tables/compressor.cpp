/*
 * Compresses data in blocks that can be unpacked separately, first into repeats at fixed
 * distances, then with one Huffman code shared by all blocks. Compress tokenizes every block
 * before it builds the code, which needs the counts of all tokens. It then packs the blocks and
 * puts a header in front with their sizes, the distances and the code lengths. SealHeader comes
 * last, because the checksum covers the rest of the header.
 */
#include "tables/compressor.h"

#include <algorithm>
#include <bit>
#include <map>
#include <vector>

#include "tablebases/decode.h"

namespace plovix::test {
namespace {

// The order must rise, as Tokenize stops at the first distance that reaches before the block. A
// distance's place in this list is its slot in the symbols. Each is written in block_bits bits, so
// 496 needs at least 9.
constexpr std::array<uint32_t, 24> kDistances = {1,  2,  3,  4,  5,  6,  7,  8,  16, 45,  46,  47,
                                                 48, 55, 56, 57, 58, 59, 60, 61, 62, 124, 248, 496};

// A symbol and the plain bits that follow it.
struct Token {
  int symbol;
  uint32_t extra = 0;
  int extra_bits = 0;
};

// For the numbers too large to have a symbol each: `value` is a power of two and a remainder.
Token LongForm(int symbol_base, uint32_t value) {
  // The value must be at least 1. For 6, bits is 2, which gives symbol_base + 2 and the remainder
  // 2 in two plain bits.
  const int bits = std::bit_width(value) - 1;
  return {symbol_base + bits, value - (1U << bits), bits};
}

// The canonical Huffman code for some tokens.
class Code {
 public:
  Code(size_t symbols, const std::vector<Token>& tokens) : lengths_(symbols), codes_(symbols) {
    std::map<int, int> counts;
    for (const Token& token : tokens) ++counts[token.symbol];
    std::multimap<int, std::vector<int>> trees;
    for (const auto& [symbol, count] : counts) trees.insert({count, {symbol}});
    lone_symbol_ = trees.size() == 1;
    if (lone_symbol_) lengths_[tokens[0].symbol] = 1;
    // Joining the two lightest trees puts all their symbols one level deeper, so each of their
    // codes grows by one bit.
    while (trees.size() > 1) {
      auto tree = trees.extract(trees.begin());
      const auto other = trees.extract(trees.begin());
      tree.key() += other.key();
      tree.mapped().insert(tree.mapped().end(), other.mapped().begin(), other.mapped().end());
      for (const int symbol : tree.mapped()) ++lengths_[symbol];
      trees.insert(std::move(tree));
    }
    uint32_t code = 0;
    // Codes are given out by rising length, then by symbol, so the lengths alone are enough to
    // rebuild them. Lengths 1, 2, 2 give 0, 10 and 11.
    for (int length = 1; length < 32; ++length, code *= 2) {
      for (size_t symbol = 0; symbol < symbols; ++symbol) {
        if (lengths_[symbol] == length) codes_[symbol] = code++;
      }
    }
  }

  const std::vector<int>& lengths() const { return lengths_; }

  void Put(BitWriter& out, const Token& token) const {
    // A lone symbol takes no bits, although its length is recorded as 1.
    if (!lone_symbol_) out.Put(codes_[token.symbol], lengths_[token.symbol]);
    out.Put(token.extra, token.extra_bits);
  }

 private:
  std::vector<int> lengths_;
  std::vector<uint32_t> codes_;
  bool lone_symbol_;
};

// Always the longest match.
std::vector<Token> Tokenize(std::string_view block) {
  std::vector<Token> tokens;
  for (size_t at = 0; at < block.size();) {
    Token token{static_cast<uint8_t>(block[at])};
    uint32_t longest = 1;
    for (int slot = 0; slot < std::ssize(kDistances) && kDistances[slot] <= at; ++slot) {
      uint32_t length = 0;
      // A match may overlap the bytes it produces: ten equal bytes become one literal and a match
      // of nine at distance 1.
      while (at + length < block.size() &&
             block[at + length] == block[at + length - kDistances[slot]]) {
        ++length;
      }
      if (length <= longest) continue;
      longest = length;
      const int base = 256 + 32 * slot;
      // Lengths 2 to 15 have a symbol each. A length of 20 becomes LongForm of 6: symbol base + 16
      // with the remainder 2.
      token = length <= 15 ? Token{base + static_cast<int>(length) - 1}
                           : LongForm(base + 14, length - 14);
    }
    tokens.push_back(token);
    at += longest;
  }
  return tokens;
}

uint32_t RunAt(const std::vector<int>& values, size_t at) {
  uint32_t run = 1;
  while (at + run < values.size() && values[at + run] == values[at]) ++run;
  return run;
}

void PutPlainLengths(BitWriter& out, const std::vector<int>& lengths) {
  out.Put(0, 1).Put(5, 5);
  for (size_t at = 0; at < lengths.size(); ++at) {
    out.Put(lengths[at], 5);
    if (lengths[at] != 0) continue;
    // Each zero is followed by the count of further zeros, so twenty zeros become 0, 15, 0, 3.
    const uint32_t more = std::min(RunAt(lengths, at) - 1, 15U);
    out.Put(more, 4);
    at += more;
  }
}

void PutCodedLengths(BitWriter& out, const std::vector<int>& lengths) {
  std::vector<Token> values;
  std::vector<Token> counts;
  for (size_t at = 0; at < lengths.size();) {
    const uint32_t run = RunAt(lengths, at);
    // Lengths are below 32, so adding 32 marks a value that repeats and has a count after it.
    values.push_back({lengths[at] + (run > 1 ? 32 : 0)});
    // Runs of 2 to 33 are symbols 0 to 31. A run of 40 is LongForm of 7: symbol 34 with the
    // remainder 3.
    if (run > 1) counts.push_back(run <= 33 ? Token{int(run) - 2} : LongForm(32, run - 33));
    at += run;
  }
  const Code value_code(64, values);
  const Code count_code(64, counts);
  std::vector<int> nested = value_code.lengths();
  nested.insert(nested.end(), count_code.lengths().begin(), count_code.lengths().end());
  PutPlainLengths(out.Put(0, 1), nested);
  auto count = counts.begin();
  for (const Token& value : values) {
    value_code.Put(out, value);
    if (value.symbol >= 32) count_code.Put(out, *count++);
  }
}

}  // namespace

BitWriter& BitWriter::Put(uint32_t value, int bits) {
  while (bits-- > 0) {
    // spare_bits counts the unused low bits of the last byte. At zero a new byte is added, and its
    // first bit goes to position 7.
    if (spare_bits == 0) bytes += '\0';
    spare_bits = (spare_bits + 7) % 8;
    bytes.back() = static_cast<char>(bytes.back() | (value >> bits & 1) << spare_bits);
  }
  return *this;
}

std::string Compress(std::string_view data, int block_bits) {
  const size_t block_size = size_t{1} << block_bits;
  const size_t blocks = (data.size() + block_size - 1) / block_size;
  const auto block_at = [&](size_t block) { return data.substr(block * block_size, block_size); };
  std::vector<std::vector<Token>> block_tokens;
  std::vector<Token> all_tokens;
  for (size_t block = 0; block < blocks; ++block) {
    const std::vector<Token>& tokens = block_tokens.emplace_back(Tokenize(block_at(block)));
    all_tokens.insert(all_tokens.end(), tokens.begin(), tokens.end());
  }
  const Code code(kMaxSymbols, all_tokens);

  std::string body;
  BitWriter stream;
  for (size_t block = 0; block < blocks; ++block) {
    BitWriter packed;
    for (const Token& token : block_tokens[block]) code.Put(packed, token);
    // A full stored block has 2^block_bits bytes, which leaves 0 in the size field of block_bits
    // bits. An empty packed block, from a lone symbol without extra bits, would have the same size
    // field, so it is stored instead.
    if (packed.bytes.empty() || packed.bytes.size() >= block_at(block).size()) {
      packed.bytes = block_at(block);
    }
    body += packed.bytes;
    stream.Put(packed.bytes.size(), block_bits);
  }
  // There must be a last block here, so data may not be empty.
  stream.Put(block_at(blocks - 1).size(), block_bits);
  for (const uint32_t distance : kDistances) stream.Put(distance, block_bits);
  // Makes the next part start on a fresh byte.
  stream.spare_bits = 0;
  PutCodedLengths(stream, code.lengths());

  // The four dots keep room for the checksum.
  const std::string rest = std::string(8 * blocks, '\0') + stream.bytes + "....";
  BitWriter fixed{std::string(64, ' ')};
  // The 64 spaces and the 16 bytes put here make 80, so the first field is the length of the whole
  // header and the body starts there.
  fixed.Put(80 + rest.size(), 32).Put(0, 16).Put(block_bits, 8).Put(kDistances.size(), 8);
  fixed.Put(blocks, 32).Put(0x004001F5, 32);
  std::string file = fixed.bytes + rest + body;
  SealHeader(file);
  return file;
}

void SealHeader(std::string& file) {
  const size_t length = BitReader(BytesOf(file).subspan(64)).Read(32);
  // 84 is the fixed 80 bytes plus the checksum. A length outside these limits leaves the file as
  // it is.
  if (length < 84 || length > file.size()) return;
  file.replace(length - 4, 4, BitWriter().Put(CRC32(BytesOf(file).first(length - 4)), 32).bytes);
}

}  // namespace plovix::test
