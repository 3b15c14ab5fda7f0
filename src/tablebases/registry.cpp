#include "tablebases/registry.h"

#include <algorithm>
#include <cinttypes>
#include <string>
#include <vector>

#include "console/format.h"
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
  if (error == DecodeError::kReadError) return "read error";
  return error == DecodeError::kOutOfMemory ? "out of memory" : "file broken";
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

// Extents are registered in order, so one that is not yet there is the next.
bool FCheckExtentExistance(std::string_view directory, int row, TbSide side, int extent) {
  const TbDescriptor& table = tb_catalogue[row];
  std::unique_ptr<TableFiles>& files = table_files[row][side];
  if (files && extent < std::ssize(files->extents)) return true;

  const std::vector<std::string> names = FileNames(table, side, extent);
  for (const std::string& name : names) {
    const std::string path = JoinPath(directory, name);
    // Tables are found by name, and a pipe or a device of that name would stop the search for them.
    bool not_regular = false;
    const File file = File::OpenRegular(path, "rb", not_regular);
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
bool FCheckExistance(std::string_view directory, int row, TbSide side) {
  const int extents = tb_catalogue[row].Extents(side);
  int extent = 0;
  while (extent < extents && FCheckExtentExistance(directory, row, side, extent)) ++extent;
  return extent > 0;
}

int RegisterDirectory(std::string_view directory) {
  int men = 0;
  for (int row = 1; row < kTbRows; ++row) {
    const TbDescriptor& table = tb_catalogue[row];
    for (const TbSide side : kTbSides) {
      if (table.StoredSide(side) == side && FCheckExistance(directory, row, side)) {
        men = table.Men();
      }
    }
  }
  return men;
}

}  // namespace

int IInitializeTb(std::string_view directories) {
  VTbClearCache();
  table_files = {};
  tb_memory_used = 0;
  InitializeIndexTables();

  int men = 0;
  for (size_t start = 0; start <= directories.size();) {
    const size_t end = std::min(directories.find_first_of(",;", start), directories.size());
    men = std::max(men, RegisterDirectory(directories.substr(start, end - start)));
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
