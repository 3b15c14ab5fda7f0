// The search threads. Thread 0 is the main thread; the others are started by the first search that
// wants them, spin while a search runs and sleep between searches. Each owns its split blocks.
#pragma once

#include <array>
#include <atomic>
#include <span>

#include "plovix/search_tree.h"

namespace plovix {

inline constexpr int kBlocksPerThread = 64;

struct alignas(kCacheLine) ThreadSlot {
  // The record that the thread searches; null while it is idle. Written under smp_lock.
  std::atomic<SearchTree*> thread_work = nullptr;
  std::span<SearchTree> blocks;
};

inline std::array<ThreadSlot, kMaxThreads> thread_slots;

// The threads that exist, the main thread included.
int ThreadsAlive();

// Gives a thread its split blocks, on its own memory node, unless it has them.
[[nodiscard]] bool ThreadMalloc(int thread);

// Around every search: starts what is missing of max_threads and wakes them; and lets them sleep.
void WakeThreads();
void RestThreads();

// Between searches: ends the threads beyond that many, and waits for them.
void KeepThreads(int count);

// Searches whatever block is handed to the owner of a split point until that point is finished.
void ThreadWait(SearchTree& split_point);

}  // namespace plovix
