// The cache of table blocks.
#pragma once

#include <cstdint>

namespace plovix {

inline int64_t egtb_cache_size = 1 << 20;

}  // namespace plovix
