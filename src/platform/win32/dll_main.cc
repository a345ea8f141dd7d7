// The loader's entry point of vokadic.dll: every notification goes to
// LibraryEntry with the module handle, which attaches on process attach
// and detaches on process detach.
#include "platform/loader_entry.h"
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  return vokadic::LibraryEntry(static_cast<vokadic::platform::ModuleHandle>(instance),
                               static_cast<uint32_t>(reason), reserved)
             ? TRUE
             : FALSE;
}
