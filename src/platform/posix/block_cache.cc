#include "platform/posix/block_cache.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>

namespace vokadic::platform::posix {

// 1,024 blocks of 512 bytes: 512 KiB a file, in sets of 8 by block
// number, so that a read looks at 8 slots, not all. Records average about
// 100 bytes, so small blocks keep more of them: replaying the text file's
// reads of 30,000 tokens of running text, 7.6 % of the reads needed a
// pread (10 % with 1 KiB blocks, 19 % with 4 KiB ones; in one set of all
// the blocks, hardly fewer).
constexpr int32_t kBlockBytes = 512;
constexpr int32_t kCachedBlocks = 1024;
constexpr int32_t kWays = 8;
constexpr int32_t kSets = kCachedBlocks / kWays;
static_assert(kCachedBlocks % kWays == 0);
constexpr int64_t kNoBlock = -1;

struct BlockCache {
  // A cache may be read from more than one thread (engines are used by
  // one at a time, but a held table is the process's).
  std::mutex lock;
  int64_t block[kCachedBlocks];  // the block number held, or kNoBlock
  int32_t filled[kCachedBlocks];  // its bytes (short at the end of the file)
  uint64_t used[kCachedBlocks];   // when it was last read, for eviction
  uint64_t clock = 0;
  char bytes[kCachedBlocks][kBlockBytes];
};

namespace {

// The whole block `number` (less at the end of the file) into `to`;
// its length, or -1.
int32_t ReadBlock(int descriptor, int64_t number, char* to) {
  int32_t done = 0;
  while (done < kBlockBytes) {
    const ssize_t got = ::pread(descriptor, to + done, static_cast<size_t>(kBlockBytes - done),
                                number * kBlockBytes + done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return done > 0 ? done : -1;
    if (got == 0) break;
    done += static_cast<int32_t>(got);
  }
  return done;
}

// The slot holding block `number`, reading it into the least recently
// used slot of its set when none does; -1 when it cannot be read.
int32_t SlotOf(BlockCache& cache, int descriptor, int64_t number) {
  const int32_t first = static_cast<int32_t>(number % kSets) * kWays;
  int32_t oldest = first;
  for (int32_t i = first; i < first + kWays; ++i) {
    if (cache.block[i] == number) {
      cache.used[i] = ++cache.clock;
      return i;
    }
    if (cache.used[i] < cache.used[oldest]) oldest = i;
  }
  const int32_t filled = ReadBlock(descriptor, number, cache.bytes[oldest]);
  if (filled < 0) return -1;
  cache.block[oldest] = number;
  cache.filled[oldest] = filled;
  cache.used[oldest] = ++cache.clock;
  return oldest;
}

}  // namespace

BlockCache* CreateBlockCache() {
  auto* cache = new (std::nothrow) BlockCache;
  if (cache == nullptr) return nullptr;
  std::fill(cache->block, cache->block + kCachedBlocks, kNoBlock);
  std::fill(cache->filled, cache->filled + kCachedBlocks, 0);
  std::fill(cache->used, cache->used + kCachedBlocks, 0);
  return cache;
}

void DestroyBlockCache(BlockCache* cache) { delete cache; }

int32_t ReadThroughCache(BlockCache* cache, int descriptor, int64_t offset, char* at,
                         int32_t count) {
  if (offset < 0) return -1;
  std::lock_guard<std::mutex> hold(cache->lock);
  int32_t done = 0;
  while (done < count) {
    const int64_t position = offset + done;
    const int64_t number = position / kBlockBytes;
    const int32_t slot = SlotOf(*cache, descriptor, number);
    if (slot < 0) return done > 0 ? done : -1;
    const int32_t within = static_cast<int32_t>(position - number * kBlockBytes);
    const int32_t take = std::min(cache->filled[slot] - within, count - done);
    if (take <= 0) break;  // the end of the file
    std::memcpy(at + done, cache->bytes[slot] + within, static_cast<size_t>(take));
    done += take;
    // A short block is the file's last.
    if (cache->filled[slot] < kBlockBytes) break;
  }
  return done;
}

}  // namespace vokadic::platform::posix
