/*
 * Keeps a pool of helper threads, each steered by its own atomic duty: it sleeps, spins for blocks
 * to search, or ends. The blocks themselves arrive separately, through thread_work in the thread's
 * slot. WakeThreads grows the pool and sets it spinning, RestThreads puts it back to sleep, and
 * KeepThreads shrinks it. The owner of a split point searches handed blocks too, in ThreadWait,
 * until its own helpers are done.
 */
#include "search/thread.h"

#include <cinttypes>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "console/print.h"
#include "platform/memory.h"
#include "platform/nodes.h"
#include "plovix/shared_data.h"
#include "search/poll.h"
#include "search/split.h"

namespace plovix {
namespace {

enum class Duty { kSleep, kSearch, kLeave };

struct alignas(kCacheLine) Worker {
  std::atomic<Duty> duty = Duty::kSleep;
  std::thread thread;
  LargeMemory block_memory;
};

std::array<Worker, kMaxThreads> workers;
int smp_threads_alive = 1;

void Order(int thread, Duty duty) {
  workers[thread].duty = duty;
  workers[thread].duty.notify_one();
}

// Searches the block that was handed to the thread, if there is one.
bool DoAssignedWork(int thread) {
  SearchTree* const block = thread_slots[thread].thread_work.load(std::memory_order_acquire);
  if (block != nullptr) HelpAtSplitPoint(*block);
  return block != nullptr;
}

void ThreadInit(int thread) {
  const NodeBinding binding(WinNumaInit().NodeOf(thread));
  std::atomic<Duty>& duty = workers[thread].duty;
  while (duty != Duty::kLeave) {
    duty.wait(Duty::kSleep);
    // Ends after one block or a change of duty, and the outer loop then reads the duty again;
    // under kSearch the wait above falls through at once.
    SpinUntil([&] { return DoAssignedWork(thread) || duty != Duty::kSearch; });
  }
}

bool NumaStartThread(int thread) {
  // However the program ends, it does not do so under a running thread.
  [[maybe_unused]] static const int registered = std::atexit([] { KeepThreads(1); });
  if (!ThreadMalloc(thread)) return false;
  const Topology& topology = WinNumaInit();
  if (topology.numa_enabled) {
    const int node = topology.NodeOf(thread);
    Write("Starting thread on node %d CPU mask %" PRIu64 "\n", node, topology.node_cpu_mask[node]);
  }
  // KeepThreads leaves kLeave here, and a thread started again under this number would end at
  // once.
  workers[thread].duty = Duty::kSleep;
  workers[thread].thread = std::thread(ThreadInit, thread);
  return true;
}

// The main thread minds the input and the clock even while it has nothing to search.
void PollWhileIdle(const SearchTree& split_point, ClockStamp& last_poll) {
  const ClockStamp now = ReadClock();
  if (now == last_poll) return;
  last_poll = now;
  PollInputAndClock(split_point.split_nodes, split_point.split.ply);
}

// Takes the owner back to its node, unless it has been given other work in the meantime.
bool ReturnToSplitPoint(SearchTree& split_point) {
  // The test and the store share one hold of the lock, so no block handed over under it can slip
  // in between and be overwritten.
  const std::lock_guard guard(shared_data.smp_lock);
  std::atomic<SearchTree*>& work = thread_slots[split_point.thread_number].thread_work;
  if (work.load(std::memory_order_relaxed) != nullptr) return false;
  work.store(&split_point, std::memory_order_relaxed);
  shared_data.smp_idle_threads -= 1;
  return true;
}

}  // namespace

int ThreadsAlive() { return smp_threads_alive; }

bool ThreadMalloc(int thread) {
  LargeMemory& memory = workers[thread].block_memory;
  // The memory outlives its thread, so a number started again finds its blocks still here.
  if (memory) return true;
  memory = WinMalloc(kBlocksPerThread * sizeof(SearchTree), WinNumaInit().NodeOf(thread));
  if (!memory) return false;
  auto* const blocks = reinterpret_cast<SearchTree*>(memory.get());
  std::uninitialized_default_construct_n(blocks, kBlocksPerThread);
  thread_slots[thread].blocks = {blocks, kBlocksPerThread};
  for (SearchTree& block : thread_slots[thread].blocks) block.in_use = false;
  return true;
}

void WakeThreads() {
  for (; smp_threads_alive < shared_data.max_threads; ++smp_threads_alive) {
    Print(kGeneral, "starting thread %d\n", smp_threads_alive);
    if (!NumaStartThread(smp_threads_alive)) break;
  }
  thread_slots[0].thread_work = &root_tree;
  // Counts what really started: with max_threads 4 and a failure at thread 3, three are alive and
  // two idle.
  shared_data.smp_idle_threads = smp_threads_alive - 1;
  for (int thread = 1; thread < smp_threads_alive; ++thread) Order(thread, Duty::kSearch);
}

void RestThreads() {
  for (int thread = 1; thread < smp_threads_alive; ++thread) Order(thread, Duty::kSleep);
}

void KeepThreads(int count) {
  // All are told before the first is joined, so they wind down together. With four alive and a
  // count of 2, threads 2 and 3 are told, then 3 and 2 joined.
  for (int thread = std::max(count, 1); thread < smp_threads_alive; ++thread) {
    Order(thread, Duty::kLeave);
  }
  while (smp_threads_alive > std::max(count, 1)) workers[--smp_threads_alive].thread.join();
}

void ThreadWait(SearchTree& split_point) {
  const int thread = split_point.thread_number;
  ClockStamp last_poll = thread == 0 ? ReadClock() : 0;
  const auto finished = [&] {
    return split_point.worker_count.load(std::memory_order_acquire) == 0;
  };
  // A finished point is not enough to leave: if a block was handed over meanwhile,
  // ReturnToSplitPoint fails and the next round searches it.
  do {
    SpinUntil([&] {
      if (DoAssignedWork(thread) || finished()) return true;
      if (thread == 0) PollWhileIdle(split_point, last_poll);
      return false;
    });
  } while (!finished() || !ReturnToSplitPoint(split_point));
}

}  // namespace plovix
