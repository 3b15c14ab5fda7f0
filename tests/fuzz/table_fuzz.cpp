// Compressed table files from anywhere. The header's checksum is made to fit, so that mutations
// reach what lies behind it; every block that the header describes is then read and expanded.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "memory_file.h"
#include "platform/file.h"
#include "tablebases/decode.h"
#include "tables/compressor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plovix;
  constexpr size_t kFixedBytes = 80;
  constexpr size_t kBlocksTried = 64;
  std::string bytes(fuzz::TextOf(data, size));
  if (bytes.size() >= kFixedBytes) test::SealHeader(bytes);

  Decoder from_memory;
  const DecodeError error = ParseHeader(from_memory, test::BytesOf(bytes));
  const fuzz::MemoryFile memory(bytes);
  const File file = File::Open(memory.path(), "rb");
  Decoder decoder;
  if (!file || comp_open_file(decoder, file) != error || error != DecodeError::kNone) return 0;

  std::vector<uint8_t> buffer(size_t{1} << 16);
  std::vector<uint8_t> output;
  for (size_t block = 0; block < std::min(decoder.BlockCount(), kBlocksTried); ++block) {
    (void)decoder.ExpandedSize();
    const auto packed = comp_read_block(buffer, decoder, file, block);
    if (!packed) continue;
    output.assign(decoder.Length(block), 0);
    (void)do_decode(decoder, *packed, output);
  }
  return 0;
}
