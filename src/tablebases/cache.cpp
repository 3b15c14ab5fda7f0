#include "tablebases/cache.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/memory.h"
#include "tablebases/table_files.h"

namespace plovix {

// An entry is free, or being filled by one thread, or in both a bucket's chain and the recency
// list. The bucket's lock guards the chain and the data; it is always taken before that of the
// list.
struct CacheEntry {
  CacheBucket* bucket;
  uint64_t block_number;
  size_t length;
  CacheEntry* lru_next;  // towards the least recently used; also the link of the free list
  CacheEntry* lru_prev;
  CacheEntry* chain_next;
  CacheEntry* chain_prev;
  TableBlock* data;
};

static_assert(sizeof(CacheEntry) + sizeof(TableBlock) <= kTbCacheEntryBytes);

namespace {

// The entries lie together at the start of the buffer, so that walking a chain stays in few pages.
LargeMemory cache_buffer;
size_t cache_entries = 0;

struct alignas(kCacheLine) {
  SpinLock lock;
  Relaxed<CacheEntry*> head;  // read without the lock, to spare taking it
  CacheEntry* tail;
  CacheEntry* free_entries;
} lru;

// Like the next, with the recency lock held.
void LinkAsMostRecent(CacheEntry& entry) {
  entry.lru_prev = nullptr;
  entry.lru_next = lru.head;
  (entry.lru_next != nullptr ? entry.lru_next->lru_prev : lru.tail) = &entry;
  lru.head = &entry;
}

void UnlinkFromRecency(CacheEntry& entry) {
  (entry.lru_next != nullptr ? entry.lru_next->lru_prev : lru.tail) = entry.lru_prev;
  if (entry.lru_prev != nullptr) {
    entry.lru_prev->lru_next = entry.lru_next;
  } else {
    lru.head = entry.lru_next;
  }
}

// Like the next two, with the bucket's lock held.
void LinkIntoChain(CacheEntry& entry) {
  entry.chain_prev = nullptr;
  entry.chain_next = entry.bucket->chain;
  if (entry.chain_next != nullptr) entry.chain_next->chain_prev = &entry;
  entry.bucket->chain = &entry;
}

void UnlinkFromChain(CacheEntry& entry) {
  (entry.chain_prev != nullptr ? entry.chain_prev->chain_next : entry.bucket->chain) =
      entry.chain_next;
  if (entry.chain_next != nullptr) entry.chain_next->chain_prev = entry.chain_prev;
}

const CacheEntry* FindAndTouch(CacheBucket& bucket, uint64_t block) {
  CacheEntry* entry = bucket.chain;
  while (entry != nullptr && entry->block_number != block) entry = entry->chain_next;
  if (entry == nullptr || entry == lru.head) return entry;
  UnlinkFromChain(*entry);
  LinkIntoChain(*entry);
  const std::lock_guard lock(lru.lock);
  UnlinkFromRecency(*entry);
  LinkAsMostRecent(*entry);
  return entry;
}

void Release(CacheEntry& entry) {
  const std::lock_guard lock(lru.lock);
  entry.lru_next = lru.free_entries;
  lru.free_entries = &entry;
}

// A free entry, or else the least recently used. Null if other threads are filling them all.
CacheEntry* TakeEntry() {
  std::unique_lock lock(lru.lock);
  while (lru.free_entries == nullptr) {
    CacheEntry* victim = lru.tail;
    if (victim == nullptr) return nullptr;
    // The bucket's lock must come first, and while we wait for it the tail may change.
    CacheBucket* bucket = victim->bucket;
    lock.unlock();
    const std::lock_guard bucket_lock(bucket->lock);
    lock.lock();
    if (victim != lru.tail || victim->bucket != bucket) continue;
    UnlinkFromRecency(*victim);
    lock.unlock();
    UnlinkFromChain(*victim);
    return victim;
  }
  return std::exchange(lru.free_entries, lru.free_entries->lru_next);
}

// A byte counts the moves to mate down from 126 and up from -126; 127 is no answer. The codes -128
// and -127 stand for the win and the loss at which the count would reach 0.
constexpr int kByteValueBase = 32640;

int ValueOfByte(int8_t byte) {
  if (byte == -128) return kByteValueBase;
  if (byte == -127) return -kByteValueBase;
  return byte == 0 ? 0 : byte > 0 ? byte + kByteValueBase : byte - kByteValueBase;
}

int ValueAt(const CacheEntry& entry, size_t offset, size_t width) {
  if (offset + width > entry.length) return kTbNoAnswer;
  const TableBlock& data = *entry.data;
  if (width == 1) return ValueOfByte(static_cast<int8_t>(data[offset]));
  return static_cast<int16_t>(data[offset + 1] << 8 | data[offset]);
}

// No lock of the cache is held during the read. Two threads that miss the same block both load it,
// and the older copy ages out.
int TbtProbeTable(int row, TbSide side, uint64_t block, size_t offset) {
  const size_t width = tb_catalogue[row].EntryBytes();
  auto& buckets = FilesOf(row, side)->buckets;
  CacheBucket& bucket = buckets[block % buckets.size()];
  {
    const std::lock_guard bucket_lock(bucket.lock);
    if (const CacheEntry* hit = FindAndTouch(bucket, block)) return ValueAt(*hit, offset, width);
  }

  CacheEntry* entry = TakeEntry();
  if (entry == nullptr) return kTbNoAnswer;
  const std::optional<size_t> length = ReadTableBlock(row, side, block, *entry->data);
  if (!length) {
    Release(*entry);
    return kTbNoAnswer;
  }
  entry->bucket = &bucket;
  entry->block_number = block;
  entry->length = *length;

  const std::lock_guard bucket_lock(bucket.lock);
  LinkIntoChain(*entry);
  const std::lock_guard lock(lru.lock);
  LinkAsMostRecent(*entry);
  return ValueAt(*entry, offset, width);
}

// Seven positions of kppkp are lost one move later than its entries of one byte can say.
bool IsOverlongLoss(int row, TbSide side, uint64_t index) {
  constexpr int kRow = TbRow("kppkp");
  constexpr std::array<uint64_t, 7> kIndices = {71071628, 67775659, 59592489, 56858640,
                                                56849992, 56811076, 56802428};
  return row == kRow && side == kBlackToMove && std::ranges::count(kIndices, index) != 0;
}

}  // namespace

bool FTbSetCacheSize(int64_t bytes) {
  const int64_t entries = bytes / kTbCacheEntryBytes;
  cache_buffer.reset();
  if (entries > 0) cache_buffer = SharedMalloc(bytes);
  cache_entries = cache_buffer ? entries : 0;
  VTbClearCache();
  return bytes >= 0 && (entries == 0 || cache_buffer);
}

void VTbClearCache() {
  VTbCloseFiles();
  for (const auto& sides : table_files) {
    for (const std::unique_ptr<TableFiles>& files : sides) {
      if (!files) continue;
      for (CacheBucket& bucket : files->buckets) bucket.chain = nullptr;
    }
  }
  lru.head = lru.tail = lru.free_entries = nullptr;
  auto* entries = reinterpret_cast<CacheEntry*>(cache_buffer.get());
  auto* blocks = reinterpret_cast<TableBlock*>(entries + cache_entries);
  for (size_t number = cache_entries; number-- > 0;) {
    CacheEntry& entry = *std::construct_at(entries + number);
    entry.data = blocks + number;
    Release(entry);
  }
}

int L_TbtProbeTable(int row, TbSide side, uint64_t index) {
  if (cache_entries == 0 || FilesOf(row, side) == nullptr) return kTbNoAnswer;
  if (IsOverlongLoss(row, side, index)) return 1 - kByteValueBase;
  const uint64_t byte = index * tb_catalogue[row].EntryBytes();
  return TbtProbeTable(row, side, byte / kTbBlockBytes, byte % kTbBlockBytes);
}

}  // namespace plovix
