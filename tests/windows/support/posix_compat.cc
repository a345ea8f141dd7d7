/*
 * Makes a uniquely named folder from the caller's pattern on Windows, editing the pattern in place
 * and trying another name when one is taken.
 */
#include "support/posix_compat.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

extern "C" char* mkdtemp(char* pattern) {
  constexpr size_t kSuffix = 6;
  const size_t length = std::strlen(pattern);
  if (length < kSuffix || std::strcmp(pattern + length - kSuffix, "XXXXXX") != 0)
    return nullptr;
  // Process id, tick count and a counter make the name; retry on a clash.
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const unsigned seed = (GetCurrentProcessId() * 7919u) ^ GetTickCount() ^ (counter++ * 104729u);
    char suffix[kSuffix + 1];
    // The mask keeps 24 bits, exactly six hex digits, so the copy fills the suffix and leaves the
    // pattern's own terminator in place.
    std::snprintf(suffix, sizeof suffix, "%06x", seed & 0xFFFFFFu);
    std::memcpy(pattern + length - kSuffix, suffix, kSuffix);
    if (CreateDirectoryA(pattern, nullptr)) return pattern;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return nullptr;
  }
  return nullptr;
}
