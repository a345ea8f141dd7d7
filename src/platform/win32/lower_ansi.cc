// Case mapping with the ANSI code page, through CharLowerBuffA.
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace vokadic::platform {

void LowerAnsi(char* text, size_t count) {
  // A count that ends between the two bytes of a double-byte character
  // would make the system replace the lone lead byte with '?'; that byte
  // is left as it is instead.
  size_t whole = 0;
  while (whole < count) {
    const bool lead = ::IsDBCSLeadByte(static_cast<BYTE>(text[whole])) != FALSE;
    if (lead && whole + 1 >= count) break;
    whole += lead ? 2 : 1;
  }
  if (whole > 0) ::CharLowerBuffA(text, static_cast<DWORD>(whole));
}

}  // namespace vokadic::platform
