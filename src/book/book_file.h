// Book files, and which of them are in use. A file is an index of 32768 offsets, the clusters that
// they point to and a version stamp, all little-endian. One cluster has all the moves of a
// position.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "plovix/chess.h"

namespace plovix {

// The status byte of a move: its annotations, and the results of the games that played it.
inline constexpr uint32_t kBlunder = 0x01;    // ??
inline constexpr uint32_t kMistake = 0x02;    // ?
inline constexpr uint32_t kLevel = 0x04;      // =
inline constexpr uint32_t kGood = 0x08;       // !
inline constexpr uint32_t kBrilliant = 0x10;  // !!
inline constexpr uint32_t kBlackWon = 0x20;
inline constexpr uint32_t kDrawn = 0x40;
inline constexpr uint32_t kWhiteWon = 0x80;

// Where the book files are.
inline std::string book_directory = ".";

constexpr uint32_t WonBy(Side side) { return side == kWhite ? kWhiteWon : kBlackWon; }

struct Annotation {
  uint32_t bit;
  const char* text;
};

inline constexpr Annotation kAnnotations[] = {
    {kBlunder, "??"}, {kMistake, "?"}, {kLevel, "="}, {kGood, "!"}, {kBrilliant, "!!"}};

// The bits of all the annotations in a text.
uint32_t BookMask(std::string_view text);

inline constexpr int kBookSlots = 32768;
inline constexpr size_t kMaxClusterRecords = 8000;
inline constexpr int kCountBits = 24;
inline constexpr uint32_t kMaxBookCount = (1 << kCountBits) - 1;

// The key of a move, from the hash keys before and after it. Its top bits are those of `before`.
uint64_t BookKey(uint64_t before, uint64_t after, Side mover);

// The slot of a position's hash key, which is that of all its moves' keys.
constexpr int SlotOf(uint64_t key) { return static_cast<int>(key >> 49); }

struct BookRecord {
  uint64_t key;
  uint32_t status;    // the status byte above the count
  float learn_value;  // in pawns, for White

  uint32_t status_byte() const { return status >> kCountBits; }
  // Games in a main book, the play percentage in a starter book.
  int count() const { return static_cast<int>(status & kMaxBookCount); }
};

struct BookCluster {
  int32_t offset = 0;
  std::vector<BookRecord> records;

  BookRecord* Find(uint64_t key);
};

class BookFile {
 public:
  enum class Access : bool { kRead, kUpdate };

  // Null when the file cannot be opened at all; one that refuses updates is opened for reading.
  static std::shared_ptr<BookFile> Open(const std::string& path, Access access);

  BookFile(File file, std::string path, Access access)
      : file_(std::move(file)), path_(std::move(path)), access_(access) {}

  bool read_only() const { return access_ == Access::kRead; }
  const std::string& path() const { return path_; }
  FileIdentity Identity() const { return file_.Identity(); }

  // Whether the name still leads to this file. A build by another engine puts a new file there,
  // and what went into the old one would never be read again.
  bool HasItsName() const;

  // Other engines may learn into the same file at the same time. Each writes under this lock, and
  // reads again under it what it changes, so that nobody writes back what another has changed in
  // the meantime. False when another engine held it too long.
  ExclusiveFileLock LockForWriting() const;

  uint32_t VersionStamp();

  // Nothing where there is no cluster, or a damaged one.
  std::optional<BookCluster> ReadSlot(int slot);
  std::optional<BookCluster> BookClusterIn(int32_t offset);

  // Writes a cluster back where it was read. False for a book that is damaged anywhere.
  bool BookClusterOut(const BookCluster& cluster);

 private:
  int64_t Size();
  bool ReadAt(int64_t offset, size_t size);
  bool IsSound();

  File file_;
  std::string path_;
  Access access_;
  std::optional<bool> sound_;  // found out before the first write
  std::string bytes_;          // of the last read
};

// Writes a new book, cluster by cluster in the order of the slots.
class BookWriter {
 public:
  explicit BookWriter(File& file);

  // False when the cluster lies beyond the reach of an offset.
  bool Append(int slot, const std::vector<BookRecord>& records);

  // False when a write has failed.
  bool Finish();

 private:
  File& file_;
  std::string index_;
  int64_t size_;
};

// Each is null when it is not open. Without the main book no book move is played.
inline std::shared_ptr<BookFile> book_file;
inline std::shared_ptr<BookFile> starter_book_file;

// At start-up: opens the books of the book directory and reports on them.
void OpenBookFiles();

// Only the main book and the normal starter book, and whatever their version.
void OpenMainBooks();

// The two in use, or every one. A closed file does not come back with a choice of starter book.
void CloseBookFiles();
void CloseAllBookFiles();

enum class StarterBook { kNormal, kComputer };
void ChooseStarterBook(StarterBook book);

// Puts a new file to use as the main book, and as any starter book that it has replaced on disk.
void AdoptBook(const std::string& path, const File& replaced);

// Goes over to the file that the main book's name now leads to, as at start-up.
void ReopenMainBook();

}  // namespace plovix
