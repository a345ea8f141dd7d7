// The library's loader entry, called by the loader glue of each backend
// (posix/library_loader.cc, win32/dll_main.cc) on every notification. The
// engine defines it; the glue knows only this declaration.
#ifndef VOKADIC_PLATFORM_LOADER_ENTRY_H_
#define VOKADIC_PLATFORM_LOADER_ENTRY_H_

#include <cstdint>

#include "platform/platform.h"

namespace vokadic {

// Stores the module handle, attaches on process attach and detaches on
// process detach. Always returns 1.
int32_t LibraryEntry(platform::ModuleHandle module, uint32_t reason,
                     void* reserved);

}  // namespace vokadic

#endif  // VOKADIC_PLATFORM_LOADER_ENTRY_H_
