// The library's own path, from the dynamic loader's record of the module.
#include <dlfcn.h>

#include <cstring>

#include "platform/platform.h"

namespace vokadic::platform {

size_t ModuleFileName(ModuleHandle module, char* path, size_t capacity) {
  if (capacity == 0) return 0;
  path[0] = '\0';
  Dl_info info{};
  if (module == nullptr || dladdr(module, &info) == 0 || info.dli_fname == nullptr)
    return 0;
  const size_t length = std::strlen(info.dli_fname);
  if (length >= capacity) return 0;
  std::memcpy(path, info.dli_fname, length + 1);
  return length;
}

}  // namespace vokadic::platform
