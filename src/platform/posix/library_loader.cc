// Loader notifications for the shared library: the dynamic loader runs
// these when the library is mapped into and out of a process.
#include "platform/loader_entry.h"
#include "platform/platform.h"

#if defined(VOKADIC_STATIC_CXX_RUNTIME)
// Frees the C++ runtime's own allocations (libstdc++, for memory checkers).
namespace __gnu_cxx {
void __freeres() noexcept;
}
#endif

namespace {

// Any address inside the library identifies it to dladdr.
vokadic::platform::ModuleHandle OwnModule() {
  return reinterpret_cast<vokadic::platform::ModuleHandle>(&OwnModule);
}

__attribute__((constructor)) void OnLibraryLoad() {
  vokadic::LibraryEntry(OwnModule(), vokadic::platform::kProcessAttach, nullptr);
}

__attribute__((destructor)) void OnLibraryUnload() {
  vokadic::LibraryEntry(OwnModule(), vokadic::platform::kProcessDetach, nullptr);
#if defined(VOKADIC_STATIC_CXX_RUNTIME)
  // The runtime linked in is this library's alone, and its emergency
  // exception pool (72 KiB from malloc at every load) would outlive each
  // unload: a host that loads and unloads the library would grow by it.
  __gnu_cxx::__freeres();
#endif
}

}  // namespace
