// The one way the Win32 backend includes the system's API: lean, and
// without the min/max macros that break the standard library.
#ifndef VOKADIC_PLATFORM_WIN32_WINDOWS_API_H_
#define VOKADIC_PLATFORM_WIN32_WINDOWS_API_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#endif  // VOKADIC_PLATFORM_WIN32_WINDOWS_API_H_
