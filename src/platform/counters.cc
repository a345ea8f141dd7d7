#include "platform/platform.h"

namespace vokadic::platform {

CallCounters& Counters() {
  // One set a thread: a set shared by engines on several CPUs had every
  // record read take the counter's cache line from another CPU.
  thread_local CallCounters counters{};
  return counters;
}

void Tally(uint64_t& counter) { ++counter; }

}  // namespace vokadic::platform
