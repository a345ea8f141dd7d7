// The process heap.
#include "platform/heap_faults.h"
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace vokadic::platform {

void* HeapAllocate(size_t bytes) {
  // A zero size returns before RefuseAllocation is called; HeapAlloc itself would give a non-null,
  // empty block.
  if (bytes == 0 || RefuseAllocation()) return nullptr;
  return ::HeapAlloc(::GetProcessHeap(), 0, bytes);
}

// The block must come from the process heap, as HeapAllocate's do.
void HeapRelease(void* block) {
  if (block != nullptr) ::HeapFree(::GetProcessHeap(), 0, block);
}

}  // namespace vokadic::platform
