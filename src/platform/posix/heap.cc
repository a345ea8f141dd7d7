/*
 * Serves heap blocks from malloc and free, giving null for zero bytes or when RefuseAllocation
 * returns true.
 */
#include <cstdlib>

#include "platform/heap_faults.h"
#include "platform/platform.h"

namespace vokadic::platform {

void* HeapAllocate(size_t bytes) {
  if (bytes == 0 || RefuseAllocation()) return nullptr;
  return std::malloc(bytes);
}

void HeapRelease(void* block) { std::free(block); }

}  // namespace vokadic::platform
