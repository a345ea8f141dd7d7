// Lower-casing as CharLowerBuffA does it under the Chinese ANSI code page:
// ASCII capitals, and the capitals among GB2312's letters; a double-byte
// character is taken whole, so its trail byte is never read as ASCII.
#include "platform/platform.h"
#include "platform/posix/code_page.h"

namespace vokadic::platform {

void LowerAnsi(char* text, size_t count) {
  auto* bytes = reinterpret_cast<uint8_t*>(text);
  size_t i = 0;
  while (i < count) {
    if (i + 1 < count && IsDoubleByte(bytes[i], bytes[i + 1])) {
      bytes[i + 1] = LowerTrail(bytes[i], bytes[i + 1]);
      i += 2;
    } else {
      bytes[i] = LowerAscii(bytes[i]);
      ++i;
    }
  }
}

}  // namespace vokadic::platform
