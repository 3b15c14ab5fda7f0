// The files registered for each table side, and the reading of blocks from them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/relaxed.h"
#include "platform/spin_lock.h"
#include "tablebases/catalogue.h"
#include "tablebases/decode.h"

namespace plovix {

struct CacheEntry;

// The cached blocks of one table side whose numbers end alike, the most recently used first.
struct CacheBucket {
  SpinLock lock;
  CacheEntry* chain = nullptr;
};

struct Extent {
  std::string file_name;             // empty once a read has failed: it is not opened again
  std::unique_ptr<Decoder> decoder;  // null for a raw file
  File file;                         // opened when first needed
};

// Extents are added only while no search runs.
struct TableFiles {
  std::vector<Extent> extents;
  Relaxed<int> usable_extents = 0;  // those that still have a name
  SpinLock file_lock;               // guards the names and the open files
  std::array<CacheBucket, 32> buckets;
};

// By row and TbSide; null for a side with no file.
inline std::array<std::array<std::unique_ptr<TableFiles>, 2>, kTbRows> table_files;

// The files that answer for a side to move.
inline TableFiles* FilesOf(int row, TbSide side) {
  return table_files[row][tb_catalogue[row].StoredSide(side)].get();
}

using TableBlock = std::array<uint8_t, kTbBlockBytes>;

// Reads a block of a registered side and returns its length, which is short at the end of a file.
// After a failure the extent is given up. Any number of threads may read at once.
std::optional<size_t> ReadTableBlock(int row, TbSide side, uint64_t block, TableBlock& data);

void VTbCloseFiles();

}  // namespace plovix
