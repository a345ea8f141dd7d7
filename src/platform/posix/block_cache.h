// The most recently read blocks of one file read by pread: a file held
// without a mapping (kept_files.h, SetMappedLengthLimit) whose records a
// batch reads again and again (the text of the common words) is then
// read mostly from memory, in room of a fixed size, where a mapping
// would hold every page read.
#ifndef VOKADIC_PLATFORM_POSIX_BLOCK_CACHE_H_
#define VOKADIC_PLATFORM_POSIX_BLOCK_CACHE_H_

#include <cstdint>

namespace vokadic::platform::posix {

struct BlockCache;

// An empty cache; nullptr when memory is short (the file is then read by
// one pread a record).
BlockCache* CreateBlockCache();
// Frees the cache; nullptr is ignored.
void DestroyBlockCache(BlockCache* cache);

// Up to `count` bytes at `offset` of `descriptor`, the file the cache is
// for, to the end of the file, through the cache: as ReadDescriptor reads
// them. The bytes read, or -1 when the first block cannot be read.
int32_t ReadThroughCache(BlockCache* cache, int descriptor, int64_t offset, char* at,
                         int32_t count);

}  // namespace vokadic::platform::posix

#endif  // VOKADIC_PLATFORM_POSIX_BLOCK_CACHE_H_
