#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/nodes.h"

namespace plovix {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t RoundUp(size_t size, size_t unit) { return (size + unit - 1) / unit * unit; }

// The system may promise more than it has, and kill the process that takes it at its word.
bool FitsTheMachine(size_t size) {
  return size / static_cast<size_t>(sysconf(_SC_PAGESIZE)) <
         static_cast<size_t>(sysconf(_SC_PHYS_PAGES));
}

// Maps whole multiples of `alignment` at such a multiple, by mapping more and trimming both ends.
LargeMemory Map(size_t size, size_t alignment) {
  if (size == 0 || !FitsTheMachine(size)) return nullptr;
  size = RoundUp(size, alignment);
  void* mapping =
      mmap(nullptr, size + alignment, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return nullptr;
  const auto address = reinterpret_cast<uintptr_t>(mapping);
  const size_t head = RoundUp(address, alignment) - address;
  std::byte* memory = static_cast<std::byte*>(mapping) + head;
  if (head != 0) munmap(mapping, head);
  munmap(memory + size, alignment - head);
  return {memory, SharedFree{size}};
}

void PlaceOnNode(const LargeMemory& memory, int node) {
  if (!memory || !WinNumaInit().numa_enabled) return;
  const NodeBinding binding(node);
  std::memset(memory.get(), 0, memory.get_deleter().size);
}

}  // namespace

void SharedFree::operator()(std::byte* memory) const { munmap(memory, size); }

LargeMemory WinMalloc(size_t size, int node) {
  LargeMemory memory = Map(size, static_cast<size_t>(sysconf(_SC_PAGESIZE)));
  if (memory) madvise(memory.get(), memory.get_deleter().size, MADV_NOHUGEPAGE);
  PlaceOnNode(memory, node);
  return memory;
}

LargeMemory SharedMalloc(size_t size) {
  LargeMemory memory = Map(size, kHugePage);
  if (memory) madvise(memory.get(), memory.get_deleter().size, MADV_HUGEPAGE);
  PlaceOnNode(memory, 0);
  return memory;
}

}  // namespace plovix
