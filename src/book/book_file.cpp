/*
 * Reads, updates and builds opening book files, and keeps track of which of them are in use. A
 * book is an index of little-endian cluster offsets, then the clusters, each a count and its
 * records, then a version stamp in the last four bytes. Lookups go from slot to offset to decoded
 * cluster through one buffer that ReadAt refills; learning rewrites a cluster in place. A new book
 * needs the BookWriter constructor, the Append calls and Finish, in that order. The functions at
 * the end share the book pointers, several of which may refer to one BookFile.
 */
#include "book/book_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>

#include "console/print.h"
#include "console/words.h"
#include "plovix/settings.h"
#include "position/keys.h"

namespace plovix {
namespace {

constexpr int kWordSize = 4;  // of an offset, a count and the stamp
constexpr int kRecordSize = 16;
constexpr int kIndexSize = kBookSlots * kWordSize;
// With every byte 0xFF, it lets BookWriter fill a blank index bytewise.
constexpr int32_t kEmptySlot = -1;

// The major number fills the upper half, so plain comparison orders versions: 20.17 gives
// 0x00140011, below any 21.x.
constexpr uint32_t Stamp(uint32_t major, uint32_t minor) { return major << 16 | minor; }

constexpr uint32_t kOldestReadableStamp = Stamp(20, 17);

// The starter books that stand ready, in use or not.
std::shared_ptr<BookFile> normal_starter;
std::shared_ptr<BookFile> computer_starter;

uint32_t BookIn32(const char* bytes) {
  uint32_t value = 0;
  // The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended over the higher
  // bytes.
  for (int i = 0; i < kWordSize; ++i) value |= uint32_t{static_cast<uint8_t>(bytes[i])} << 8 * i;
  return value;
}

uint64_t BookIn64(const char* bytes) {
  return BookIn32(bytes) | uint64_t{BookIn32(bytes + kWordSize)} << 32;
}

float BookIn32f(const char* bytes) { return std::bit_cast<float>(BookIn32(bytes)); }

void BookOut32(std::string& bytes, uint32_t value) {
  for (int i = 0; i < kWordSize; ++i) bytes += static_cast<char>(value >> 8 * i);
}

void BookOut64(std::string& bytes, uint64_t value) {
  BookOut32(bytes, static_cast<uint32_t>(value));
  BookOut32(bytes, static_cast<uint32_t>(value >> 32));
}

void BookOut32f(std::string& bytes, float value) {
  BookOut32(bytes, std::bit_cast<uint32_t>(value));
}

// The layout must match what BookClusterIn decodes: 4 bytes of count, then 8 + 4 + 4 per record,
// so three records take 52 bytes.
std::string ClusterBytes(const std::vector<BookRecord>& records) {
  std::string bytes;
  BookOut32(bytes, static_cast<uint32_t>(records.size()));
  for (const BookRecord& record : records) {
    BookOut64(bytes, record.key);
    BookOut32(bytes, record.status);
    BookOut32f(bytes, record.learn_value);
  }
  return bytes;
}

uint32_t OwnVersionStamp() {
  const std::string text = version;
  return Stamp(ToInt(text), ToInt(text.substr(text.find('.') + 1)));
}

std::shared_ptr<BookFile> OpenStarter(const char* name) {
  return BookFile::Open(book_directory + "/" + name, BookFile::Access::kRead);
}

std::shared_ptr<BookFile> OpenMainBook(const std::string& path) {
  std::shared_ptr<BookFile> book = BookFile::Open(path, BookFile::Access::kUpdate);
  if (!book) {
    Print(kGeneral, "unable to open book file [%s].\n", path.c_str());
  } else if (book->read_only()) {
    Print(kGeneral, "unable to open book file [%s] for \"write\".\n", path.c_str());
    Print(kGeneral, "learning is disabled\n");
  }
  return book;
}

// Says so of a book too old to be read.
bool IsTooOld(BookFile& book) {
  // A stamp that cannot be read comes back as 0 and so counts as too old.
  if (book.VersionStamp() >= kOldestReadableStamp) return false;
  Print(kAlways, "\nERROR!  book.bin not made by version 20.17 or later\n");
  return true;
}

}  // namespace

uint32_t BookMask(std::string_view text) {
  uint32_t mask = 0;
  while (!text.empty()) {
    // Doubled signs are taken first, so "!!?" is read as "!!" and "?", not as three single signs.
    // Unknown characters add no bit.
    const size_t length = text.starts_with("??") || text.starts_with("!!") ? 2 : 1;
    for (const Annotation& annotation : kAnnotations) {
      if (text.substr(0, length) == annotation.text) mask |= annotation.bit;
    }
    text.remove_prefix(length);
  }
  return mask;
}

// The upper 16 bits come from the position before the move and the lower 48 from the one after it,
// so the moves of one position share their upper bits.
uint64_t BookKey(uint64_t before, uint64_t after, Side mover) {
  constexpr uint64_t kMoveBitsOfKey = (uint64_t{1} << 48) - 1;
  return (before & ~kMoveBitsOfKey) | ((after ^ book_side_keys[mover]) & kMoveBitsOfKey);
}

// The pointer leads into `records` and holds only until that vector is resized or destroyed.
BookRecord* BookCluster::Find(uint64_t key) {
  const auto record = std::ranges::find(records, key, &BookRecord::key);
  return record == records.end() ? nullptr : &*record;
}

std::shared_ptr<BookFile> BookFile::Open(const std::string& path, Access access) {
  // Book files are found by name, and a pipe or a device of that name would stop the start-up.
  // Learning goes only into a book that is nothing but itself, as the name may be a link to
  // somebody else's book.
  bool not_regular = false;
  File file = access == Access::kUpdate ? File::OpenPlain(path, "rb+")
                                        : File::OpenRegular(path, "rb", not_regular);
  // A book that cannot be opened for update is tried again for reading, so a caller that asked for
  // kUpdate must look at read_only().
  if (!file) return access == Access::kUpdate ? Open(path, Access::kRead) : nullptr;
  // Another engine may be learning into the same file.
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  return std::make_shared<BookFile>(std::move(file), path, access);
}

bool BookFile::HasItsName() const { return IdentityOf(path_) == Identity(); }

ExclusiveFileLock BookFile::LockForWriting() const {
  // Long enough for another engine to learn a game, or to clear a large book.
  constexpr auto kPatience = std::chrono::seconds(3);
  return {file_, kPatience};
}

int64_t BookFile::Size() {
  return std::fseek(file_.get(), 0, SEEK_END) == 0 ? std::ftell(file_.get()) : 0;
}

// Each call overwrites bytes_, so whatever is still needed from the last read must be decoded or
// copied first.
bool BookFile::ReadAt(int64_t offset, size_t size) {
  bytes_.resize(size);
  return std::fseek(file_.get(), offset, SEEK_SET) == 0 &&
         std::fread(bytes_.data(), 1, size, file_.get()) == size;
}

uint32_t BookFile::VersionStamp() {
  return ReadAt(Size() - kWordSize, kWordSize) ? BookIn32(bytes_.data()) : 0;
}

// An empty slot and a damaged cluster both give nullopt.
std::optional<BookCluster> BookFile::ReadSlot(int slot) {
  if (!ReadAt(slot * kWordSize, kWordSize)) return std::nullopt;
  return BookClusterIn(static_cast<int32_t>(BookIn32(bytes_.data())));
}

std::optional<BookCluster> BookFile::BookClusterIn(int32_t offset) {
  // The lower bound turns away the empty markers -1 and 0 as well as offsets that point into the
  // index.
  if (offset < kIndexSize || !ReadAt(offset, kWordSize)) return std::nullopt;
  const size_t count = BookIn32(bytes_.data());
  // The count is checked before it sizes a read, so a corrupt one cannot demand a huge buffer.
  if (count > kMaxClusterRecords || !ReadAt(int64_t{offset} + kWordSize, count * kRecordSize)) {
    return std::nullopt;
  }
  BookCluster cluster{offset, std::vector<BookRecord>(count)};
  // Taken only after the second ReadAt, whose resize may move the buffer.
  const char* bytes = bytes_.data();
  for (BookRecord& record : cluster.records) {
    record = {BookIn64(bytes), BookIn32(bytes + 8), BookIn32f(bytes + 12)};
    if (!std::isfinite(record.learn_value)) return std::nullopt;
    bytes += kRecordSize;
  }
  return cluster;
}

// Every slot is empty or has a whole cluster, and nothing overlaps.
bool BookFile::IsSound() {
  const int64_t stamp = Size() - kWordSize;
  if (stamp < kIndexSize || !ReadAt(0, kIndexSize)) return false;
  std::vector<int32_t> offsets;
  for (int slot = 0; slot < kBookSlots; ++slot) {
    const auto offset = static_cast<int32_t>(BookIn32(&bytes_[slot * kWordSize]));
    if (offset != kEmptySlot && offset != 0) offsets.push_back(offset);
  }
  // In ascending order, each cluster need only be compared with the end of the one before. Two
  // slots with the same offset fail too, as a cluster takes at least 4 bytes.
  std::ranges::sort(offsets);
  int64_t end = kIndexSize;
  for (const int32_t offset : offsets) {
    const std::optional<BookCluster> cluster = BookClusterIn(offset);
    if (!cluster || offset < end) return false;
    end = int64_t{offset} + kWordSize + std::ssize(cluster->records) * kRecordSize;
  }
  // Gaps are allowed, but the last cluster must not run into the stamp.
  return end <= stamp;
}

// The cluster must keep the record count it was read with, since a longer one would run over
// whatever follows it.
bool BookFile::BookClusterOut(const BookCluster& cluster) {
  if (read_only()) return false;
  // The whole file is checked once, before the first write, and the verdict is kept. The seek must
  // come afterwards, because the check moves the file position.
  if (!sound_) sound_ = IsSound();
  if (!*sound_ || std::fseek(file_.get(), cluster.offset, SEEK_SET) != 0) return false;
  std::clearerr(file_.get());
  file_.Write(ClusterBytes(cluster.records));
  return file_.Flush();
}

// The blank index only reserves its space; Finish writes the real one over it.
BookWriter::BookWriter(File& file)
    : file_(file), index_(kIndexSize, static_cast<char>(kEmptySlot)), size_(kIndexSize) {
  file_.Write(index_);
}

bool BookWriter::Append(int slot, const std::vector<BookRecord>& records) {
  std::string offset;
  BookOut32(offset, static_cast<uint32_t>(size_));
  index_.replace(slot * kWordSize, kWordSize, offset);
  const std::string bytes = ClusterBytes(records);
  file_.Write(bytes);
  size_ += std::ssize(bytes);
  // Offsets are stored as int32_t, so this turns false once clusters and stamp together would pass
  // 2147483647 bytes.
  return size_ + kWordSize <= std::numeric_limits<int32_t>::max();
}

// The stamp goes out while the position is still at the end. After the index is rewritten, a
// further Append would land on the first clusters.
bool BookWriter::Finish() {
  std::string stamp;
  BookOut32(stamp, OwnVersionStamp());
  file_.Write(stamp);
  if (std::fseek(file_.get(), 0, SEEK_SET) != 0) return false;
  file_.Write(index_);
  return file_.Flush();
}

void OpenMainBooks() {
  book_file = OpenMainBook(book_directory + "/book.bin");
  starter_book_file = normal_starter = OpenStarter("books.bin");
}

void OpenBookFiles() {
  const char* directory = book_directory.c_str();
  OpenMainBooks();
  if (!book_file) Print(kGeneral, "book is disabled\n");
  if (!normal_starter) Print(kGeneral, "unable to open book file [%s/books.bin].\n", directory);
  computer_starter = OpenStarter("bookc.bin");
  if (computer_starter) {
    Print(kGeneral, "found computer opening book file [%s/bookc.bin].\n", directory);
  }
  if (book_file && IsTooOld(*book_file)) CloseBookFiles();
}

void CloseAllBookFiles() {
  book_file = starter_book_file = normal_starter = computer_starter = nullptr;
}

// Only the starter in use is dropped; the other stays ready for ChooseStarterBook. The comparisons
// must come before starter_book_file is cleared.
void CloseBookFiles() {
  if (normal_starter == starter_book_file) normal_starter = nullptr;
  if (computer_starter == starter_book_file) computer_starter = nullptr;
  book_file = starter_book_file = nullptr;
}

void ChooseStarterBook(StarterBook book) {
  // Without a computer starter book, the normal one serves, which may itself be null.
  const bool special = book == StarterBook::kComputer && computer_starter;
  starter_book_file = special ? computer_starter : normal_starter;
}

void AdoptBook(const std::string& path, const File& replaced) {
  book_file = BookFile::Open(path, BookFile::Access::kUpdate);
  for (auto* starter : {&starter_book_file, &normal_starter, &computer_starter}) {
    // Files are compared, not pointers, as a starter may have opened the replaced file separately.
    // If the new book failed to open, such a starter becomes null too.
    if (*starter && replaced && (*starter)->Identity() == replaced.Identity()) *starter = book_file;
  }
}

void ReopenMainBook() {
  // Needs a main book to be open. This copy keeps the old object alive for its path and for the
  // pointer comparisons below.
  const std::shared_ptr<BookFile> replaced = book_file;
  book_file = OpenMainBook(replaced->path());
  if (!book_file) Print(kGeneral, "book is disabled\n");
  if (book_file && IsTooOld(*book_file)) book_file = nullptr;
  // A book that the engine built may serve as a starter book too.
  for (auto* starter : {&starter_book_file, &normal_starter, &computer_starter}) {
    if (*starter == replaced) *starter = book_file;
  }
}

}  // namespace plovix
