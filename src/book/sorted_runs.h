// The builder's external sort. Moves go in as they are played and come out in the order of their
// keys, by way of the files "sort.1", "sort.2", ... in the working directory.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/memory.h"

namespace plovix {

// One move of one game.
struct BookSortRecord {
  std::array<std::byte, sizeof(uint64_t)> key_bytes;  // unaligned, to keep the record small
  uint8_t status;
  uint8_t play_percent : 7;
  uint8_t white_moved : 1;

  uint64_t key() const { return std::bit_cast<uint64_t>(key_bytes); }
  void set_key(uint64_t key) { key_bytes = std::bit_cast<decltype(key_bytes)>(key); }
};
static_assert(sizeof(BookSortRecord) == 10);

// A failure is reported where it happens and lasts. The files are removed with this object. A name
// that leads to the games being read is passed over, as they would be lost with the sort file.
class SortedRuns {
 public:
  SortedRuns(size_t run_length, const FileIdentity& games);
  ~SortedRuns();
  SortedRuns(const SortedRuns&) = delete;
  SortedRuns& operator=(const SortedRuns&) = delete;

  bool failed() const { return failed_; }
  int count() const { return static_cast<int>(files_.size()); }

  void Add(const BookSortRecord& record);

  // Writes the last run. Nothing can be added after it.
  void StartMerge();

  // The smallest record left; nothing at the end.
  std::optional<BookSortRecord> BookUpNextPosition();

 private:
  struct Head {
    BookSortRecord record;
    int run;
  };

  void BookSort();
  std::string NextRunName();
  void Advance(int run);
  void Fail(const std::string& message);

  size_t run_length_;
  FileIdentity games_;
  LargeMemory memory_;
  BookSortRecord* buffer_;
  size_t buffered_ = 0;
  std::vector<File> files_;
  std::vector<std::string> names_;  // of the files, by run
  int last_number_ = 0;             // of the last name taken
  std::vector<Head> heads_;         // a heap of the next record of each run
  bool failed_ = false;
};

inline constexpr const char* kDiskFullMessage = "ERROR!  write failed, disk probably full.\n";

}  // namespace plovix
