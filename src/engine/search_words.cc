// The library's one exported operation, over the process's one state.
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "vokadic.h"

extern "C" VOKADIC_API int32_t VOKADIC_CALL SearchWords(char* source,
                                                       char* destination,
                                                       int32_t size,
                                                       int32_t mode,
                                                       uint32_t flags) {
  using namespace vokadic;
  // The word list and the resident state are shared by the whole process.
  const platform::EngineLockGuard oneAtATime;
  return SearchState(gEngine, source, destination, size, mode, flags);
}
