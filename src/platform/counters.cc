/*
 * Keeps one zero-initialized set of platform call counts.
 */
#include "platform/platform.h"

namespace vokadic::platform {

// Nothing locks the shared object; OpenFile wraps its field in atomic_ref.
CallCounters& Counters() {
  static CallCounters counters{};
  return counters;
}

}  // namespace vokadic::platform
