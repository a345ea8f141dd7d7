// The library's own path, from the loader's record of the module.
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace vokadic::platform {
namespace {

// The module that holds `address`. A module handle is its module's base
// address, so the loader's handle resolves to itself, and any other
// address inside the module names it too, as it does on POSIX.
HMODULE ModuleAt(ModuleHandle address) {
  HMODULE module = nullptr;
  const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                      GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (::GetModuleHandleExA(flags, static_cast<LPCSTR>(address), &module) == FALSE)
    return nullptr;
  return module;
}

}  // namespace

size_t ModuleFileName(ModuleHandle module, char* path, size_t capacity) {
  if (capacity == 0) return 0;
  path[0] = '\0';
  // A null handle would name the host's program, not this library.
  const HMODULE owner = module == nullptr ? nullptr : ModuleAt(module);
  if (owner == nullptr) return 0;
  const DWORD length = ::GetModuleFileNameA(owner, path, static_cast<DWORD>(capacity));
  // A path that filled the buffer was cut (older systems leave it without
  // its NUL); a cut path would name the wrong folder, so none is given.
  if (length == 0 || length >= capacity) {
    path[0] = '\0';
    return 0;
  }
  return length;
}

}  // namespace vokadic::platform
