#include <cstdlib>

#include "platform/platform.h"

namespace vokadic::platform {
namespace {

struct HeapFaults {
  uint32_t skip;   // allocations still granted before failures begin
  uint32_t fail;   // allocations to refuse after that
};
HeapFaults gFaults{};

bool Refuse() {
  if (gFaults.fail == 0) return false;
  if (gFaults.skip > 0) {
    --gFaults.skip;
    return false;
  }
  --gFaults.fail;
  return true;
}

}  // namespace

void* HeapAllocate(size_t bytes) {
  if (bytes == 0 || Refuse()) return nullptr;
  return std::malloc(bytes);
}

void HeapRelease(void* block) { std::free(block); }

void InjectHeapFailures(uint32_t after, uint32_t count) {
  gFaults = {after, count};
}

}  // namespace vokadic::platform
