// The entries of the tables, read through one cache of blocks that all search threads share.
#pragma once

#include <cstdint>

#include "tablebases/catalogue.h"

namespace plovix {

inline constexpr int64_t kDefaultTbCacheSize = 1 << 20;

// What a cached block counts against the size of the cache.
inline constexpr int64_t kTbCacheEntryBytes = 8260;

inline int64_t egtb_cache_size = kDefaultTbCacheSize;

// The value of an entry is 0 for a draw, 32767 - n for a mate in n moves, n - 32766 for being mated
// in n, or this.
inline constexpr int kTbNoAnswer = 32767;

// These two close the table files and empty the cache; no search may be running. Without the
// memory for that size the result is false, and there is no cache.
bool FTbSetCacheSize(int64_t bytes);
void VTbClearCache();

int L_TbtProbeTable(int row, TbSide side, uint64_t index);

}  // namespace plovix
