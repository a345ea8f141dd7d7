// The library's own path, from the loader's record of the module.
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace vokadic::platform {

size_t ModuleFileName(ModuleHandle module, char* path, size_t capacity) {
  if (capacity == 0) return 0;
  path[0] = '\0';
  const DWORD length = ::GetModuleFileNameA(static_cast<HMODULE>(module), path,
                                            static_cast<DWORD>(capacity));
  // A path that filled the buffer was cut (older systems leave it without
  // its NUL); a cut path would name the wrong folder, so none is given.
  if (length == 0 || length >= capacity) {
    path[0] = '\0';
    return 0;
  }
  return length;
}

}  // namespace vokadic::platform
