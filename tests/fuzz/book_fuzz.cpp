// Book files from anywhere. The index of a book is 128 KB of mostly empty slots, which mutations
// would spend their time on, so the input gives the offsets of the first slots only and the rest
// of the file after the index; the other slots are empty. What a damaged book gives up must be
// nothing, never a crash, and a cluster that is written back must read back as it was written.
#include <algorithm>
#include <string>

#include "book/book_file.h"
#include "fuzz_target.h"
#include "memory_file.h"

namespace {

constexpr int kGivenSlots = 256;
constexpr size_t kGivenIndexBytes = kGivenSlots * 4;

std::string BookOf(std::string_view input) {
  std::string file(plovix::kBookSlots * 4, '\xff');
  const std::string_view given = input.substr(0, std::min(input.size(), kGivenIndexBytes));
  file.replace(0, given.size(), given);
  if (input.size() > kGivenIndexBytes) file.append(input.substr(kGivenIndexBytes));
  return file;
}

bool SameRecords(const plovix::BookCluster& a, const plovix::BookCluster& b) {
  return std::ranges::equal(a.records, b.records, [](const auto& x, const auto& y) {
    return x.key == y.key && x.status == y.status && x.learn_value == y.learn_value;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plovix;
  const fuzz::MemoryFile memory(BookOf(fuzz::TextOf(data, size)));
  for (const auto access : {BookFile::Access::kRead, BookFile::Access::kUpdate}) {
    const std::shared_ptr<BookFile> book = BookFile::Open(memory.path(), access);
    fuzz::Require(book != nullptr);
    (void)book->VersionStamp();
    for (int slot = 0; slot < kGivenSlots; ++slot) {
      std::optional<BookCluster> cluster = book->ReadSlot(slot);
      if (!cluster) continue;
      for (BookRecord& record : cluster->records) {
        record.learn_value = -record.learn_value;
        (void)record.count();
        (void)record.status_byte();
      }
      if (!book->BookClusterOut(*cluster)) continue;
      const std::optional<BookCluster> again = book->ReadSlot(slot);
      fuzz::Require(again && SameRecords(*again, *cluster));
    }
  }
  return 0;
}
