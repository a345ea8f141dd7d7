#include "engine/engine.h"

#include <cstring>

namespace vokadic {

bool Engine::Open(const char* folder) {
  Close();
  refusal_ = "";
  const size_t length = strnlen(folder, kDataDirectoryCapacity);
  // The data directory ends with its separator, as the library's does.
  const bool ends = length > 0 && folder[length - 1] == platform::kPathSeparator;
  const size_t need = length + (ends ? 0 : 1);
  if (length == 0 || need >= kDataDirectoryCapacity) return false;
  std::memcpy(state_.dataDirectory, folder, length);
  if (!ends) state_.dataDirectory[length] = platform::kPathSeparator;
  state_.dataDirectory[need] = '\0';
  // One thread at a time searches an Engine, so its bodies can be read
  // a group at a time, as searches first need them: a fresh process that
  // looks one word up then descrambles a tenth of them.
  state_.bodiesOnDemand = 1;
  open_ = true;
  const AttachOutcome outcome = AttachDictionary(state_, nullptr);
  if (outcome != AttachOutcome::kWhole) {
    Close();
    refusal_ = AttachRefusal(outcome);
    return false;
  }
  return true;
}

void Engine::Close() {
  if (!open_) return;
  DetachDictionary(state_);
  state_ = MappedEngineState();
  open_ = false;
}

}  // namespace vokadic
