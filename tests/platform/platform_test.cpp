/*
 * Tests processor nodes, shared memory, the worker team, output files and file locks against the
 * running system. Node layouts and files are made in scratch directories, so a test can plant
 * links, pipes and protected files without touching others. The thread count and the permission
 * check depend on the process itself: on its live threads and on the user that runs it. Objects
 * are often made as temporaries, whose conversion to bool tells whether opening or locking worked
 * and which let go at the end of the expression.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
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
  // Bit n stands for CPU n: "0-1,4" is 10011 and "2-3" is 01100. The current CPU, 3, lies in the
  // second node, so the two change places and its mask comes first.
  EXPECT_THAT(topology.node_cpu_mask, ElementsAre(0b01100, 0b10011));
  EXPECT_THAT(topology.report, HasSubstr("System is NUMA. 2 nodes reported by "));
  EXPECT_THAT(topology.report, EndsWith("Node 0 CPUs: 0 1 4 \nNode 1 CPUs: 2 3 \n"
                                        "Current ideal CPU is 3\nExchanging nodes 0 and 1\n"));
  // The argument is a thread's number: with two nodes, thread 3 gets 3 % 2 = 1 and thread 4 gets
  // 0.
  EXPECT_EQ(topology.NodeOf(3), 1);
  EXPECT_EQ(topology.NodeOf(4), 0);
}

TEST(Nodes, OneNodeOrANodeWithoutProcessorsTurnsPlacementOff) {
  const ScratchDirectory nodes;
  nodes.Put("node0/cpulist", "0-7\n");
  EXPECT_EQ(DiscoverNodes(nodes.path(), 0).report,
            "\nInitializing multiple threads.\nSystem is SMP, not NUMA.\n");
  // A second node is now there, but its list is empty, so placement stays off and thread 1 gets
  // node 0.
  nodes.Put("node1/cpulist", "\n");
  EXPECT_FALSE(DiscoverNodes(nodes.path(), 0).numa_enabled);
  EXPECT_EQ(DiscoverNodes(nodes.path(), 0).NodeOf(1), 0);
}

TEST(Memory, MoreThanTheMachineHasIsRefused) {
  // 2^46 bytes are 64 TiB; the refusal is a null result.
  EXPECT_EQ(SharedMalloc(size_t{1} << 46), nullptr);
  const LargeMemory memory = SharedMalloc(3 << 20);
  ASSERT_NE(memory, nullptr);
  // Reading the last of the 3 MiB shows that the block is there to its end and comes zeroed.
  EXPECT_EQ(memory[(3 << 20) - 1], std::byte{0});
}

// The threads that take part in a parallel loop over a table of so many bytes.
size_t ThreadsSharing([[maybe_unused]] size_t bytes) {
  // The set is not made for concurrent inserts, so each thread of the team takes the lock first.
  std::mutex lock;
  std::set<std::thread::id> threads;
#pragma omp parallel for if (TeamPaysOff(bytes))
  for (int i = 0; i < 64; ++i) {
    const std::lock_guard guard(lock);
    threads.insert(std::this_thread::get_id());
  }
  return threads.size();
}

// Linux keeps one entry per live thread in this directory, the main thread included, so 1 means
// that no other is left.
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
  // The threshold itself counts as large enough; one byte less keeps the loop on the calling
  // thread.
  EXPECT_EQ(ThreadsSharing(kTeamWorthyBytes), kTeam);
  ReleaseWorkerTeam();
  // The threads are let go at once, but may take a moment to end.
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ThreadsOfThisProcess() > 1 && std::chrono::steady_clock::now() < patience) {
    std::this_thread::yield();
  }
  // The count covers the whole process, so a thread left running by another test would fail this
  // as well.
  EXPECT_EQ(ThreadsOfThisProcess(), 1);
}

TEST(OutputFile, WrittenWholeChangesNothingUntilItIsCommitted) {
  const ScratchDirectory directory;
  directory.Put("real", "old");
  std::filesystem::create_symlink("real", directory.PathOf("link"));
  // The first round drops the replacement without a commit. The second then still finds "old",
  // which shows that the dropped text went nowhere.
  for (const bool commit : {false, true}) {
    OutputFile replacement(directory.PathOf("link"), Naming::kTyped, Writing::kWhole);
    replacement.file().Write("new");
    EXPECT_EQ(directory.Get("real"), "old");
    EXPECT_TRUE(!commit || replacement.Commit());
  }
  EXPECT_EQ(directory.Get("real"), "new");
  // Just "real" and "link" remain: neither round leaves a temporary file, and the new text went
  // through the link to its target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()), {}), 2);
}

TEST(OutputFile, ReportsAFullDevice) {
  // Linux opens /dev/full normally but fails writes to it for lack of space. Output may be
  // buffered, so the error need not show before Commit.
  OutputFile replacement("/dev/full", Naming::kTyped, Writing::kWhole);
  ASSERT_TRUE(replacement);
  replacement.file().Write("text");
  EXPECT_FALSE(replacement.Commit());
}

// Whatever was planted under a name that the engine makes up, the file is new and what the plant
// led to stays as it was. A plain file of that name is appended to.
TEST(OutputFile, MadeUpNamesAreWrittenAsNewFiles) {
  enum class Plant { kNothing, kPlain, kSymbolicLink, kHardLink, kPipe };
  for (const Writing writing :
       {Writing::kWhole, Writing::kAsItGoes, Writing::kAppend, Writing::kClaimed}) {
    for (const Plant plant :
         {Plant::kNothing, Plant::kPlain, Plant::kSymbolicLink, Plant::kHardLink, Plant::kPipe}) {
      // A fresh directory for each pair of writing and plant, so no file is carried over.
      const ScratchDirectory directory;
      const std::string victim = directory.Put("victim", "victim\n");
      const std::string name = directory.PathOf("name");
      if (plant == Plant::kPlain) directory.Put("name", "old\n");
      if (plant == Plant::kSymbolicLink) std::filesystem::create_symlink(victim, name);
      if (plant == Plant::kHardLink) std::filesystem::create_hard_link(victim, name);
      if (plant == Plant::kPipe) {
        ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
      }
      OutputFile output(name, Naming::kMadeUp, writing);
      ASSERT_TRUE(output);
      output.file().Write("new\n");
      EXPECT_TRUE(output.Commit());
      // Appending keeps old text for a plain file alone. A hard link is a regular file too, but
      // adding to it would change the victim, so it is replaced.
      const bool appended = plant == Plant::kPlain && writing == Writing::kAppend;
      EXPECT_EQ(directory.Get("name"), appended ? "old\nnew\n" : "new\n");
      EXPECT_EQ(directory.Get("victim"), "victim\n");
      // symlink_status does not follow links, so a link left in place would show here; a link
      // count of 1 shows that the name is no longer tied to the victim.
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(name)));
      EXPECT_EQ(std::filesystem::hard_link_count(name), 1);
    }
  }
}

TEST(OutputFile, LeavesADirectoryAndAProtectedFile) {
  const ScratchDirectory directory;
  directory.Put("folder/inside", "");
  const std::string kept = directory.Put("kept", "kept\n");
  // Replacing a file by renaming needs write permission on the directory, not on the file, so
  // kWhole could succeed here if the file's own permission were not respected.
  std::filesystem::permissions(kept, std::filesystem::perms::owner_read);
  for (const Writing writing : {Writing::kWhole, Writing::kAsItGoes, Writing::kAppend}) {
    EXPECT_FALSE(OutputFile(directory.PathOf("folder"), Naming::kMadeUp, writing));
    // The system lets its administrator write any file.
    if (geteuid() != 0) {
      EXPECT_FALSE(OutputFile(kept, Naming::kMadeUp, writing));
    }
  }
  EXPECT_EQ(directory.Get("kept"), "kept\n");
}

// A typed name that leads to a pipe is written into it, however the file is written, but a pipe
// that nobody reads is not waited for.
TEST(OutputFile, TypedNamesGoIntoAPipeOnlyWhileItIsRead) {
  const ScratchDirectory directory;
  const std::string pipe = directory.PathOf("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const Writing writing : {Writing::kWhole, Writing::kAsItGoes, Writing::kAppend}) {
    // Nobody reads the pipe yet. An ordinary open for writing would block until somebody did, so
    // this must fail at once.
    EXPECT_FALSE(OutputFile(pipe, Naming::kTyped, writing));
    // O_NONBLOCK lets the reading end open without a writer, and keeps the read below from hanging
    // if nothing was written.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    OutputFile output(pipe, Naming::kTyped, writing);
    ASSERT_TRUE(output);
    output.file().Write("new\n");
    EXPECT_TRUE(output.Commit());
    // Zeroed and longer than the four bytes expected, so the text is terminated for the
    // comparison.
    char text[8] = {};
    EXPECT_EQ(read(reader, text, sizeof text), 4);
    EXPECT_STREQ(text, "new\n");
    // The next round again starts with a pipe that has no reader.
    close(reader);
  }
}

TEST(ExclusiveFileLock, KeepsOutAnotherOpeningUntilItGoes) {
  using std::chrono::milliseconds;
  const ScratchDirectory directory;
  const std::string path = directory.Put("book", "");
  // The lock belongs to an opening of the file and not to the process, so separate openings shut
  // each other out even within one thread.
  const File reader = File::Open(path, "r");
  const File writer = File::Open(path, "r+");
  // Held by pointer, so that the thread below can let the lock go in mid-test.
  auto held = std::make_unique<ExclusiveFileLock>(reader, milliseconds(0));
  ASSERT_TRUE(*held);
  EXPECT_FALSE(ExclusiveFileLock(writer, milliseconds(20)));
  EXPECT_FALSE(ExclusiveFileLock(File::Open(path, "r"), milliseconds(0)));
  // A waiter gets the lock as soon as it is let go.
  std::thread release([&held] {
    std::this_thread::sleep_for(milliseconds(50));
    held.reset();
  });
  // The wait may last 60 seconds but should end after about 50 ms. EXPECT lets the test go on to
  // join; leaving with the thread unjoined would terminate the process.
  EXPECT_TRUE(ExclusiveFileLock(writer, std::chrono::seconds(60)));
  release.join();
}

}  // namespace
}  // namespace plovix::test
