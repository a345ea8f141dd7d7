#include "platform/platform.h"

namespace vokadic::platform {

void LowerAnsi(char* text, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') text[i] = static_cast<char>(c - 'A' + 'a');
  }
}

}  // namespace vokadic::platform
