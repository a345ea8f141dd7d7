// The library's own path, from the dynamic loader's record of the module.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

#include "platform/platform.h"

namespace vokadic::platform {

size_t ModuleFileName(ModuleHandle module, char* path, size_t capacity) {
  if (capacity == 0) return 0;
  path[0] = '\0';
  Dl_info info{};
  if (module == nullptr || dladdr(module, &info) == 0 || info.dli_fname == nullptr)
    return 0;
  const char* name = info.dli_fname;
  const size_t length = std::strlen(name);
  if (length == 0) return 0;
  if (name[0] == kPathSeparator) {
    if (length >= capacity) return 0;
    std::memcpy(path, name, length + 1);
    return length;
  }
  // The loader keeps a relative path as the host gave it, which means the
  // folder the host was in at load; a later change of directory must not
  // move the data, so the path is made absolute now. Links are left as they
  // are: the data sits beside the library's path, not its target.
  if (getcwd(path, capacity) == nullptr) {
    path[0] = '\0';
    return 0;
  }
  size_t folder = std::strlen(path);
  if (folder == 0 || path[folder - 1] != kPathSeparator) {
    if (folder + 1 >= capacity) {
      path[0] = '\0';
      return 0;
    }
    path[folder++] = kPathSeparator;
  }
  if (folder + length >= capacity) {
    path[0] = '\0';
    return 0;
  }
  std::memcpy(path + folder, name, length + 1);
  return folder + length;
}

}  // namespace vokadic::platform
