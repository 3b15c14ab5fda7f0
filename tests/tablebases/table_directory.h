// A scratch directory of table files that hold only the entries that a test looks at.
#pragma once

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/scratch.h"
#include "tablebases/cache.h"
#include "tablebases/registry.h"

namespace plovix::test {

struct TableDirectory : ScratchDirectory {
  // A file of draws, which takes no room on disk.
  void PutEmpty(const std::string& name, uint64_t size) const {
    std::filesystem::resize_file(Put(name, ""), size);
  }

  void Patch(const std::string& name, uint64_t offset, const std::string& bytes) const {
    std::fstream file(PathOf(name), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset)) << bytes;
    EXPECT_TRUE(file.flush()) << name;
  }

  void Remove(const std::string& name) const { std::filesystem::remove(PathOf(name)); }

  // Returns the men of the largest table.
  int Register(int64_t cache_size = kDefaultTbCacheSize) const {
    EXPECT_TRUE(FTbSetCacheSize(cache_size));
    return IInitializeTb(path());
  }
};

inline uint64_t EntriesOf(std::string_view table, TbSide side) {
  return tb_catalogue[TbRow(table)].entries[side];
}

inline int Entry(std::string_view table, TbSide side, uint64_t index) {
  return L_TbtProbeTable(TbRow(table), side, index);
}

}  // namespace plovix::test
