/*
 * Probes small tables through the block cache and checks the values, the choice of the block to
 * evict, and what happens when files are missing, cut short or too many to keep open. Each test
 * writes its files into a TableDirectory and then registers them, in some tests with a cache of a
 * few entries. Files that are changed or removed after that show which probes still go to the
 * disk.
 */
#include <sys/resource.h>

#include <random>
#include <thread>

#include "tablebases/decode.h"
#include "tablebases/table_directory.h"
#include "tables/compressor.h"
#include "tables/three_men.h"

namespace plovix::test {
namespace {

TEST(Cache, TurnsBytesIntoValues) {
  const TableDirectory tables;
  tables.PutEmpty("kpk.nbw", EntriesOf("kpk", kWhiteToMove));
  // A positive byte moves up by 32640 and a negative one down by as much: 5 becomes 32645 and -1
  // becomes -32641. The ends differ: 127 is no answer, -127 gives -32640 and -128 gives 32640.
  tables.Patch("kpk.nbw", 8190, {5, 126, 127, -1, -126, -127, -128, 0});
  tables.PutEmpty("kppkp.nbb", EntriesOf("kppkp", kBlackToMove));
  // The low byte comes first, so 0x34, 0x12 reads as 0x1234, and nothing is added to such values:
  // -1 stays -1.
  tables.Put("kppkpp.nbw", {0x34, 0x12, -1, -1, 0x7f, 0, 1});
  tables.Register();

  uint64_t index = 8190;
  for (const int value : {32645, 32766, kTbNoAnswer, -32641, -32766, -32640, 32640, 0}) {
    EXPECT_EQ(Entry("kpk", kWhiteToMove, index++), value);
  }
  EXPECT_EQ(Entry("kpk", kBlackToMove, 0), kTbNoAnswer);
  // This entry is one of the seven losses too long for their table, so its value does not come
  // from the file; its neighbour reads as the plain zero stored there.
  EXPECT_EQ(Entry("kppkp", kBlackToMove, 56802428), -32639);
  EXPECT_EQ(Entry("kppkp", kBlackToMove, 56802429), 0);

  // Two bytes each, from White's file; the fourth entry is cut short by the end of it.
  index = 0;
  for (const int value : {0x1234, -1, 0x7f, kTbNoAnswer}) {
    EXPECT_EQ(Entry("kppkpp", kBlackToMove, index++), value);
  }
  EXPECT_EQ(Entry("kppkpp", kWhiteToMove, 100000), kTbNoAnswer);
  EXPECT_EQ(Entry("kppkpp", kWhiteToMove, 0), 0x1234);

  // One byte less than an entry leaves no entry at all, so the index that gave 32645 above now has
  // no answer.
  EXPECT_TRUE(FTbSetCacheSize(kTbCacheEntryBytes - 1));
  EXPECT_EQ(Entry("kpk", kWhiteToMove, 8190), kTbNoAnswer);
}

TEST(Cache, ReadsBeyondFourGigabytesAndAcrossExtents) {
  const TableDirectory tables;
  tables.Put("krnknn.nbw", "");
  // At two bytes each, entry 2,500,000,000 starts at byte 5,000,000,000, which does not fit in 32
  // bits although the index does.
  tables.Patch("krnknn.nbw", 5'000'000'000, {1, 2});
  tables.Put("krnkbn.0.nbb", "");
  tables.Put("krnkbn.1.nbb", {0, 0, 3, 4});
  tables.Register();
  EXPECT_EQ(Entry("krnknn", kWhiteToMove, 2'500'000'000), 0x201);
  // This index counts entries, so it lies two whole extents in, past both files. The next one is
  // at byte kExtentBytes + 2, the third byte of the second file, where 3, 4 reads as 0x403.
  EXPECT_EQ(Entry("krnkbn", kBlackToMove, kExtentBytes), kTbNoAnswer);
  EXPECT_EQ(Entry("krnkbn", kBlackToMove, kExtentBytes / 2 + 1), 0x403);
}

TEST(Cache, EvictsTheLeastRecentlyUsedBlock) {
  const TableDirectory tables;
  tables.PutEmpty("kpkp.nbw", EntriesOf("kpkp", kWhiteToMove));
  tables.Register(3 * kTbCacheEntryBytes);
  const auto entry = [](int block) { return Entry("kpkp", kWhiteToMove, block * kTbBlockBytes); };
  // Three blocks fill the cache; reading 0 again leaves 32 as the oldest, and block 1 takes its
  // place.
  for (const int block : {0, 32, 64, 0, 1}) entry(block);
  // Only a block that is read again can see the change.
  for (const int block : {0, 32, 64, 1}) tables.Patch("kpkp.nbw", block * kTbBlockBytes, {1});
  // The cached blocks are checked first, because reading block 32 again evicts one of them.
  for (const int block : {0, 64, 1}) EXPECT_EQ(entry(block), 0) << block;
  EXPECT_NE(entry(32), 0);
}

TEST(Cache, GivesUpAFileThatIsGoneOrDamaged) {
  const TableDirectory tables;
  const auto kqk = SolveTable("kqk");
  const std::string compressed = Compress(kqk[kBlackToMove]);
  tables.Put("kqk.nbw", kqk[kWhiteToMove]);
  tables.Put("kqk.nbb.emd", compressed.substr(0, compressed.size() - 1));
  tables.Register(kTbCacheEntryBytes);

  // The file is opened by the first probe, not by Register, so removing it here makes that probe
  // fail. The table then stays without answers even when the file is back.
  tables.Remove("kqk.nbw");
  EXPECT_EQ(Entry("kqk", kWhiteToMove, 0), kTbNoAnswer);
  tables.Put("kqk.nbw", kqk[kWhiteToMove]);
  EXPECT_EQ(Entry("kqk", kWhiteToMove, 0), kTbNoAnswer);

  // The only entry of the cache has come back from every failure.
  EXPECT_EQ(Entry("kqk", kBlackToMove, kqk[kBlackToMove].size() - 1), kTbNoAnswer);
  // The missing byte spoils the last block but not the first, which can still be decoded.
  EXPECT_NE(Entry("kqk", kBlackToMove, 0), kTbNoAnswer);
}

TEST(Cache, ClosesOtherFilesWhenNoMoreCanBeOpened) {
  const TableDirectory tables;
  const int rows = TbRow("kppkp");
  for (int row = 1; row < rows; ++row) {
    const TbDescriptor& table = tb_catalogue[row];
    tables.PutEmpty(std::string(table.name) + ".nbw", table.entries[kWhiteToMove]);
  }
  tables.Register();
  rlimit before{};
  getrlimit(RLIMIT_NOFILE, &before);
  // The hard limit stays as it was, so that the soft one can be raised again below.
  const rlimit few{20, before.rlim_max};
  setrlimit(RLIMIT_NOFILE, &few);
  int draws = 0;
  for (int row = 1; row < rows; ++row) draws += L_TbtProbeTable(row, kWhiteToMove, 0) == 0;
  setrlimit(RLIMIT_NOFILE, &before);
  EXPECT_EQ(draws, rows - 1);
}

TEST(Cache, EightThreadsAgreeWithOne) {
  const TableDirectory tables;
  for (const std::string name : {"kpk", "krk", "kqk"}) {
    const auto table = SolveTable(name);
    tables.Put(name + ".nbw", table[kWhiteToMove]);
    tables.Put(name + ".nbb.emd", Compress(table[kBlackToMove]));
  }
  tables.PutEmpty("kbk.nbw", EntriesOf("kbk", kWhiteToMove));
  tables.Register();
  // Its probes now fail, which mixes failures in with the good reads.
  tables.Remove("kbk.nbw");

  struct Probe {
    int row;
    TbSide side;
    uint64_t index;
    int value;
  };
  std::mt19937 random(1);
  std::vector<Probe> probes(3000);
  for (Probe& probe : probes) {
    probe.row = 1 + static_cast<int>(random() % 5);
    probe.side = kTbSides[random() % 2];
    probe.index = random() % tb_catalogue[probe.row].entries[probe.side];
    // One thread alone sets the values that the eight must reproduce.
    probe.value = L_TbtProbeTable(probe.row, probe.side, probe.index);
  }

  // With fewer entries than threads a probe may find them all taken, but is never wrong.
  for (const int entries : {16, 2}) {
    tables.PutEmpty("kbk.nbw", EntriesOf("kbk", kWhiteToMove));
    tables.Register(entries * kTbCacheEntryBytes);
    tables.Remove("kbk.nbw");
    // Declared inside the loop, the threads are joined before the next round registers the tables
    // anew.
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < kMaxThreads; ++thread) {
      threads.emplace_back([&, thread] {
        for (size_t step = 0; step < probes.size(); ++step) {
          // Threads go in pairs: 0 and 1 start at probe 0, 2 and 3 at probe 500, so two threads
          // ask for the same block at about the same time.
          const Probe& probe = probes[(step + thread / 2 * 500) % probes.size()];
          const int value = L_TbtProbeTable(probe.row, probe.side, probe.index);
          // With 16 entries each thread can have one, so a missing answer is excused in the round
          // with 2 alone.
          if (entries < kMaxThreads && value == kTbNoAnswer) continue;
          ASSERT_EQ(value, probe.value);
        }
      });
    }
  }
}

}  // namespace
}  // namespace plovix::test
