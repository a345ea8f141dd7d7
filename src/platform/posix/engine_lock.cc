// Concurrent SearchWords calls on POSIX take turns: the word list and the
// work buffers are process-wide.
#include <mutex>

#include "platform/platform.h"

namespace vokadic::platform {
namespace {

std::mutex& EngineMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

void LockEngine() { EngineMutex().lock(); }

void UnlockEngine() { EngineMutex().unlock(); }

}  // namespace vokadic::platform
