#include "platform/heap_faults.h"

#include "platform/platform.h"

namespace vokadic::platform {
namespace {

struct HeapFaults {
  uint32_t skip;   // allocations still granted before failures begin
  uint32_t fail;   // allocations to refuse after that
};
HeapFaults gFaults{};

}  // namespace

bool RefuseAllocation() {
  if (gFaults.fail == 0) return false;
  if (gFaults.skip > 0) {
    --gFaults.skip;
    return false;
  }
  --gFaults.fail;
  return true;
}

void InjectHeapFailures(uint32_t after, uint32_t count) {
  gFaults = {after, count};
}

}  // namespace vokadic::platform
