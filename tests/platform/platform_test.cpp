#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include <gmock/gmock.h>

#include "platform/file.h"
#include "platform/memory.h"
#include "platform/nodes.h"
#include "platform/worker_team.h"
#include "support/scratch.h"

namespace plovix::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

TEST(Nodes, TheMainThreadsNodeComesFirstAndThreadsTakeTurns) {
  const ScratchDirectory nodes;
  nodes.Put("node0/cpulist", "0-1,4\n");
  nodes.Put("node1/cpulist", "2-3\n");
  const Topology topology = DiscoverNodes(nodes.path(), 3);
  EXPECT_TRUE(topology.numa_enabled);
  EXPECT_THAT(topology.node_cpu_mask, ElementsAre(0b01100, 0b10011));
  EXPECT_THAT(topology.report, HasSubstr("System is NUMA. 2 nodes reported by "));
  EXPECT_THAT(topology.report, EndsWith("Node 0 CPUs: 0 1 4 \nNode 1 CPUs: 2 3 \n"
                                        "Current ideal CPU is 3\nExchanging nodes 0 and 1\n"));
  EXPECT_EQ(topology.NodeOf(3), 1);
  EXPECT_EQ(topology.NodeOf(4), 0);
}

TEST(Nodes, OneNodeOrANodeWithoutProcessorsTurnsPlacementOff) {
  const ScratchDirectory nodes;
  nodes.Put("node0/cpulist", "0-7\n");
  EXPECT_EQ(DiscoverNodes(nodes.path(), 0).report,
            "\nInitializing multiple threads.\nSystem is SMP, not NUMA.\n");
  nodes.Put("node1/cpulist", "\n");
  EXPECT_FALSE(DiscoverNodes(nodes.path(), 0).numa_enabled);
  EXPECT_EQ(DiscoverNodes(nodes.path(), 0).NodeOf(1), 0);
}

TEST(Memory, MoreThanTheMachineHasIsRefused) {
  EXPECT_EQ(SharedMalloc(size_t{1} << 46), nullptr);
  const LargeMemory memory = SharedMalloc(3 << 20);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(memory[(3 << 20) - 1], std::byte{0});
}

// The threads that take part in a parallel loop over a table of so many bytes.
size_t ThreadsSharing([[maybe_unused]] size_t bytes) {
  std::mutex lock;
  std::set<std::thread::id> threads;
#pragma omp parallel for if (TeamPaysOff(bytes))
  for (int i = 0; i < 64; ++i) {
    const std::lock_guard guard(lock);
    threads.insert(std::this_thread::get_id());
  }
  return threads.size();
}

size_t ThreadsOfThisProcess() {
  return static_cast<size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/task"), {}));
}

TEST(WorkerTeam, ComesOnlyForALargeTableAndEndsWithTheLoop) {
  constexpr int kThreads = 3;
#ifdef _OPENMP
  constexpr size_t kTeam = kThreads;
#else
  constexpr size_t kTeam = 1;  // without the run-time every loop runs on the calling thread
#endif
  SizeWorkerTeam(kThreads);
  EXPECT_EQ(ThreadsSharing(kTeamWorthyBytes - 1), 1);
  EXPECT_EQ(ThreadsSharing(kTeamWorthyBytes), kTeam);
  ReleaseWorkerTeam();
  // The threads are let go at once, but may take a moment to end.
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ThreadsOfThisProcess() > 1 && std::chrono::steady_clock::now() < patience) {
    std::this_thread::yield();
  }
  EXPECT_EQ(ThreadsOfThisProcess(), 1);
}

TEST(ReplacementFile, ChangesNothingUntilItIsCommitted) {
  const ScratchDirectory directory;
  directory.Put("real", "old");
  std::filesystem::create_symlink("real", directory.PathOf("link"));
  for (const bool commit : {false, true}) {
    ReplacementFile replacement(directory.PathOf("link"));
    replacement.file().Write("new");
    EXPECT_EQ(directory.Get("real"), "old");
    EXPECT_TRUE(!commit || replacement.Commit());
  }
  EXPECT_EQ(directory.Get("real"), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()), {}), 2);
}

TEST(ReplacementFile, ReportsAFullDevice) {
  ReplacementFile replacement("/dev/full");
  ASSERT_TRUE(replacement);
  replacement.file().Write("text");
  EXPECT_FALSE(replacement.Commit());
}

}  // namespace
}  // namespace plovix::test
