#include "platform/platform.h"

#include <atomic>

namespace vokadic::platform {

CallCounters& Counters() {
  static CallCounters counters{};
  return counters;
}

void Tally(uint64_t& counter) {
  std::atomic_ref<uint64_t> count(counter);
  count.store(count.load(std::memory_order_relaxed) + 1,
              std::memory_order_relaxed);
}

}  // namespace vokadic::platform
