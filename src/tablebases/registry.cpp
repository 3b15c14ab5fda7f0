#include "tablebases/registry.h"

#include <algorithm>
#include <cinttypes>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "console/format.h"
#include "console/input.h"
#include "console/print.h"
#include "tablebases/cache.h"
#include "tablebases/index.h"
#include "tablebases/table_files.h"

namespace plovix {
namespace {

// The men of one side as a number, with a digit for each kind.
constexpr int kCountBase = kSlotsPerKind + 1;
constexpr int kArmies = kCountBase * kCountBase * kCountBase * kCountBase * kCountBase;
constexpr int kNoArmy = kArmies;  // more of a kind than any table has

int ArmyOf(const ByPiece<uint8_t>& counts) {
  int army = 0;
  for (const Piece piece : {kPawn, kKnight, kBishop, kRook, kQueen}) {
    if (counts[piece] >= kCountBase) return kNoArmy;
    army = army * kCountBase + counts[piece];
  }
  return army;
}

// Signed rows, by White's army and then by Black's. A branch is empty until a table needs it.
using MaterialTrie = std::array<std::vector<int16_t>, kArmies + 1>;
MaterialTrie material_trie;

void SetLeaf(int white_army, int black_army, int signed_row) {
  material_trie[white_army].resize(kArmies + 1);
  material_trie[white_army][black_army] = static_cast<int16_t>(signed_row);
}

// kpkp has a file for each side to move although its armies are alike, so it ends up reversed.
void FRegisterTb(int row) {
  const TbDescriptor& table = tb_catalogue[row];
  const int first = ArmyOf(table.Counts(kWhite));
  const int second = ArmyOf(table.Counts(kBlack));
  SetLeaf(first, second, row);
  if (!table.Has(TB_SYMMETRIC)) SetLeaf(second, first, -row);
}

[[noreturn]] void Fail(const std::string& message) {
  Write("*** %s\n", message.c_str());
  PlovixExit(1);
}

// The names that an extent may have, in the order tried: the raw file's, then the compressed ones.
std::vector<std::string> FileNames(const TbDescriptor& table, TbSide side, int extent) {
  const std::string name(table.name);
  const std::string mover = side == kWhiteToMove ? "nbw" : "nbb";
  if (table.Has(TB_SPLIT)) {
    const std::string raw = name + "." + "0123456789abcdefgh"[extent] + "." + mover;
    return {raw, raw + ".emd"};
  }
  std::vector<std::string> names = {name + "." + mover, name + "." + mover + ".emd",
                                    name + "_" + mover + ".emd", name + "_" + mover + "_emd"};
  if (table.Men() < kMaxTableMen) names.push_back(name + mover + ".emd");
  return names;
}

void VCheckSize(const TbDescriptor& table, TbSide side, uint64_t bytes, const std::string& path) {
  const uint64_t entries = bytes / table.EntryBytes();
  const bool split = table.Has(TB_SPLIT);
  const uint64_t full = split ? kExtentBytes / table.EntryBytes() : table.entries[side];
  const uint64_t last = split ? table.entries[side] % full : full;
  if (entries == full || entries == last) return;
  Fail(Format("%s corrupted %" PRIu64 " %" PRIu64 " %" PRIu64, path.c_str(), full, last, entries));
}

void CheckRawFile(const TbDescriptor& table, TbSide side, const File& file,
                  const std::string& path) {
  if (table.Has(TB_TWO_BYTE) || table.entries[side] >= kExtentBytes) return;
  const std::optional<uint64_t> size = file.Size();
  if (!size) Fail("Seek in " + path + " failed");
  VCheckSize(table, side, *size, path);
}

const char* ErrorText(DecodeError error) {
  switch (error) {
    case DecodeError::kReadError:
      return "read error";
    case DecodeError::kShortRead:
      return "short read, the file ends within its header";
    case DecodeError::kOutOfMemory:
      return "out of memory";
    case DecodeError::kNone:
    case DecodeError::kFileBroken:
      break;
  }
  return "file broken";
}

// The figures by which memory is reported: a decoder and its index, and the threads' work areas.
int64_t DecoderBytes(int64_t blocks) { return blocks / 16 * 4 + 2 * blocks + 20634; }
constexpr int64_t kDecodeAreaBytes = kMaxThreads * 8256;

bool compressed_files_found = false;

std::unique_ptr<Decoder> OpenCompressedFile(const TbDescriptor& table, TbSide side,
                                            const File& file, const std::string& path) {
  auto decoder = std::make_unique<Decoder>();
  if (const DecodeError error = comp_open_file(*decoder, file); error != DecodeError::kNone) {
    Fail("Unable to read " + path + " - " + ErrorText(error));
  }
  if (decoder->block_size != kTbBlockBytes) {
    Fail(Format("%s: Unsupported block size %zu", path.c_str(), decoder->block_size));
  }
  VCheckSize(table, side, decoder->ExpandedSize(), path);
  compressed_files_found = true;
  tb_memory_used += DecoderBytes(static_cast<int64_t>(decoder->BlockCount()));
  return decoder;
}

// What a directory holds of the names that tables may have, and for which rows. It is listed once,
// and nothing else in it is opened: a path of thousands of entries that lead nowhere would
// otherwise cost a failing open for every name of every table in each of them.
struct Listing {
  std::string_view path;
  std::unordered_set<std::string> names;
  std::set<int> rows;
};

// Every name that a file of a table may have, and its row.
const std::unordered_map<std::string, int>& RowsByName() {
  static const std::unordered_map<std::string, int> rows = [] {
    std::unordered_map<std::string, int> by_name;
    for (int row = 1; row < kTbRows; ++row) {
      const TbDescriptor& table = tb_catalogue[row];
      for (const TbSide side : kTbSides) {
        for (int extent = 0; extent < table.Extents(side); ++extent) {
          for (std::string& name : FileNames(table, side, extent)) by_name.emplace(name, row);
        }
      }
    }
    return by_name;
  }();
  return rows;
}

Listing ListTables(std::string_view directory, const std::vector<std::string>& names) {
  Listing listing{directory, {}, {}};
  for (const std::string& name : names) {
    const auto found = RowsByName().find(name);
    if (found == RowsByName().end()) continue;
    listing.names.insert(name);
    listing.rows.insert(found->second);
  }
  return listing;
}

// Extents are registered in order, so one that is not yet there is the next.
bool FCheckExtentExistance(const Listing& directory, int row, TbSide side, int extent) {
  const TbDescriptor& table = tb_catalogue[row];
  std::unique_ptr<TableFiles>& files = table_files[row][side];
  if (files && extent < std::ssize(files->extents)) return true;

  const std::vector<std::string> names = FileNames(table, side, extent);
  for (const std::string& name : names) {
    if (!directory.names.contains(name)) continue;
    const std::string path = JoinPath(directory.path, name);
    // Tables are found by name, and what has that name may be anything: a pipe or a device would
    // stop the search for them, and the log would be read as it grows.
    const File file = OpenFoundFile(path);
    if (!file) continue;
    const bool raw = name == names.front();
    if (raw) CheckRawFile(table, side, file, path);
    if (!files) files = std::make_unique<TableFiles>();
    files->extents.push_back(
        {path, raw ? nullptr : OpenCompressedFile(table, side, file, path), {}});
    files->usable_extents += 1;
    FRegisterTb(row);
    return true;
  }
  return false;
}

// True if at least the first extent is registered.
bool FCheckExistance(const Listing& directory, int row, TbSide side) {
  const int extents = tb_catalogue[row].Extents(side);
  int extent = 0;
  while (extent < extents && FCheckExtentExistance(directory, row, side, extent)) ++extent;
  return extent > 0;
}

int RegisterListed(const Listing& directory) {
  int men = 0;
  for (const int row : directory.rows) {
    const TbDescriptor& table = tb_catalogue[row];
    for (const TbSide side : kTbSides) {
      if (table.StoredSide(side) == side && FCheckExistance(directory, row, side)) {
        men = table.Men();
      }
    }
  }
  return men;
}

// A directory that is named again, under whatever name, has nothing more to give.
using DirectoriesSeen = std::set<std::pair<uint64_t, uint64_t>>;

int RegisterDirectory(std::string_view directory, DirectoriesSeen& seen) {
  const std::string path(directory);
  const std::optional<FileIdentity> identity = IdentityOf(path.empty() ? "." : path);
  if (!identity || !seen.emplace(identity->device, identity->inode).second) return 0;
  const std::optional<std::vector<std::string>> names = NamesIn(path);
  return names ? RegisterListed(ListTables(directory, *names)) : 0;
}

}  // namespace

int IInitializeTb(std::string_view directories) {
  VTbClearCache();
  table_files = {};
  tb_memory_used = 0;
  InitializeIndexTables();

  int men = 0;
  DirectoriesSeen seen;
  for (size_t start = 0; start <= directories.size();) {
    const size_t end = std::min(directories.find_first_of(",;", start), directories.size());
    men = std::max(men, RegisterDirectory(directories.substr(start, end - start), seen));
    start = end + 1;
  }
  if (compressed_files_found) tb_memory_used += kDecodeAreaBytes;
  return men;
}

int FindTable(const BySide<ByPiece<uint8_t>>& counts) {
  const std::vector<int16_t>& branch = material_trie[ArmyOf(counts[kWhite])];
  return branch.empty() ? 0 : branch[ArmyOf(counts[kBlack])];
}

}  // namespace plovix
