// Loader notifications for the shared library: the dynamic loader runs
// these when the library is mapped into and out of a process.
#include "platform/loader_entry.h"
#include "platform/platform.h"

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
}

}  // namespace
