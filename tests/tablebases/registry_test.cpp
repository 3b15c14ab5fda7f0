/*
 * Tests which file the registry picks when several could serve a table. Each test writes files
 * with known bytes, registers them and reads an entry back, so that the value tells which file was
 * used. A later registration replaces what an earlier one found.
 */
#include "tablebases/table_directory.h"
#include "tables/compressor.h"

namespace plovix::test {
namespace {

std::string Filled(std::string_view table, char entry) {
  return std::string(EntriesOf(table, kWhiteToMove), entry);
}

TEST(Registry, TriesTheFormsOfANameInOrder) {
  const TableDirectory tables;
  EXPECT_EQ(tables.Register(), 0);
  char entry = 0;
  // The files stay in place, so each name must win over all those before it, and its own fill byte
  // shows that it did.
  for (const std::string name :
       {"kqknbw.emd", "kqk_nbw_emd", "kqk_nbw.emd", "kqk.nbw.emd", "kqk.nbw"}) {
    const std::string table = Filled("kqk", ++entry);
    tables.Put(name, name.ends_with("emd") ? Compress(table) : table);
    EXPECT_EQ(tables.Register(), 3);
    EXPECT_EQ(Entry("kqk", kWhiteToMove, 0), 32640 + entry) << name;
  }
  // None of these is a name that is looked for.
  for (const char* name : {"kqkq.nbb", "knnknnnbw.emd", "krnkbn.0_nbw.emd", "krnkbn.1.nbw"}) {
    tables.Put(name, "");
  }
  EXPECT_EQ(tables.Register(), 3);
}

TEST(Registry, TakesEachFileFromTheFirstDirectoryThatHasIt) {
  const TableDirectory tables;
  tables.Put("a/kqk.nbw", Filled("kqk", 1));
  tables.Put("b/kqk.nbw", "never opened");
  tables.Put("a/krnkbn.0.nbw", "");
  tables.Put("b/krnkbn.1.nbw", {7, 0});
  tables.Put("krk.nbw.emd", Compress(Filled("krk", 2)));
  std::filesystem::current_path(tables.path());
  FTbSetCacheSize(kDefaultTbCacheSize);

  EXPECT_EQ(IInitializeTb("a,missing;b/"), 6);
  EXPECT_EQ(Entry("kqk", kWhiteToMove, 0), 32641);
  // An entry takes two bytes here, so this index is the first one in part 1, whose bytes 7, 0 read
  // as 7.
  EXPECT_EQ(Entry("krnkbn", kWhiteToMove, kExtentBytes / 2), 7);
  EXPECT_EQ(Entry("krk", kWhiteToMove, 0), kTbNoAnswer);

  // The empty part after the semicolon stands for the current directory, which holds krk.
  EXPECT_EQ(IInitializeTb("missing;"), 3);
  EXPECT_EQ(Entry("kqk", kWhiteToMove, 0), kTbNoAnswer);
  EXPECT_EQ(Entry("krk", kWhiteToMove, 0), 32642);
  EXPECT_EQ(tb_memory_used, 2 * 4 + 20634 + 8 * 8256);
}

}  // namespace
}  // namespace plovix::test
