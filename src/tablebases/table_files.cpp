/*
 * Maps a block number to an extent and reads the block there, opening the file on first use and
 * unpacking the data if the extent has a decoder. The side's file lock covers names and open
 * files, but not the decoding. A failed read clears the extent's name, after which it is not
 * opened again.
 */
#include "tablebases/table_files.h"

#include <mutex>

namespace plovix {
namespace {

constexpr uint64_t kBlocksPerExtent = kExtentBytes / kTbBlockBytes;

using FileLock = std::unique_lock<SpinLock>;

bool Open(Extent& extent) {
  bool not_regular = false;
  if (!extent.file && !extent.file_name.empty()) {
    extent.file = File::OpenRegular(extent.file_name, "rb", not_regular);
  }
  return static_cast<bool>(extent.file);
}

// A full set of tables has more files than a process may hold open, so a failure may only mean
// that the others have to be closed.
bool OpenOrMakeRoom(Extent& extent, FileLock& lock) {
  if (Open(extent)) return true;
  if (extent.file_name.empty()) return false;
  // VTbCloseFiles takes the lock of every side, this one included, so it must be free here.
  // Another thread may meanwhile open the file or give it up; the second Open copes with both.
  lock.unlock();
  VTbCloseFiles();
  lock.lock();
  return Open(extent);
}

std::optional<size_t> ReadBlock(TableFiles& files, Extent& extent, uint64_t block,
                                TableBlock& data) {
  FileLock lock(files.file_lock);
  if (!OpenOrMakeRoom(extent, lock)) return std::nullopt;
  if (!extent.decoder) return extent.file.ReadAt(block * kTbBlockBytes, data);

  const Decoder& decoder = *extent.decoder;
  TableBlock buffer;
  const auto packed = comp_read_block(buffer, decoder, extent.file, block);
  // The packed bytes are in a local buffer, so other threads may use the file during the decoding.
  lock.unlock();
  if (!packed) return std::nullopt;
  const auto output = std::span(data).first(decoder.Length(block));
  if (!do_decode(decoder, *packed, output)) return std::nullopt;
  return output.size();
}

void GiveUp(TableFiles& files, Extent& extent) {
  const FileLock lock(files.file_lock);
  // Several threads may fail on one extent, and the name makes sure that it is subtracted once.
  if (!extent.file_name.empty()) files.usable_extents -= 1;
  extent.file_name.clear();
}

}  // namespace

std::optional<size_t> ReadTableBlock(int row, TbSide side, uint64_t block, TableBlock& data) {
  TableFiles& files = *FilesOf(row, side);
  // In a split table, block kBlocksPerExtent + 5 is block 5 of extent 1.
  const size_t number = tb_catalogue[row].Has(TB_SPLIT) ? block / kBlocksPerExtent : 0;
  if (number >= files.extents.size()) return std::nullopt;
  Extent& extent = files.extents[number];
  const auto length = ReadBlock(files, extent, block - number * kBlocksPerExtent, data);
  if (!length) GiveUp(files, extent);
  return length;
}

void VTbCloseFiles() {
  for (const auto& sides : table_files) {
    for (const std::unique_ptr<TableFiles>& files : sides) {
      if (!files) continue;
      const FileLock lock(files->file_lock);
      // The names stay, so the next read opens its file again.
      for (Extent& extent : files->extents) extent.file.Close();
    }
  }
}

}  // namespace plovix
