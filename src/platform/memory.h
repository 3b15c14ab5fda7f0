// Large blocks of zeroed, page-aligned memory, placed on a chosen memory node.
#pragma once

#include <cstddef>
#include <memory>

namespace plovix {

struct SharedFree {
  size_t size = 0;
  void operator()(std::byte* memory) const;
};

// Null when the system had no memory to give.
using LargeMemory = std::unique_ptr<std::byte[], SharedFree>;

// Memory of which little may ever be used: on a machine with one node, only the pages that are
// touched cost anything.
LargeMemory WinMalloc(size_t size, int node);

// Memory for a table that all threads read at random: on the main thread's node, in huge pages
// where the system has them.
LargeMemory SharedMalloc(size_t size);

}  // namespace plovix
