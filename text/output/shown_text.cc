#include "text/output/shown_text.h"

#include <cstdint>
#include <cstdio>

namespace vokadic::text {
namespace {

constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kDelete = 0x7F;
// U+0080..U+009F in UTF-8: C2 80..C2 9F.
constexpr uint8_t kC1Lead = 0xC2;
constexpr uint8_t kC1First = 0x80;
constexpr uint8_t kC1Last = 0x9F;

}  // namespace

std::string ShownText(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  char escape[8];
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<uint8_t>(utf8[i]);
    if (byte < kFirstPrintable || byte == kDelete) {
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      out += escape;
    } else if (byte == kC1Lead && i + 1 < utf8.size() &&
               static_cast<uint8_t>(utf8[i + 1]) >= kC1First &&
               static_cast<uint8_t>(utf8[i + 1]) <= kC1Last) {
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<uint8_t>(utf8[i + 1]));
      out += escape;
      ++i;
    } else {
      out += utf8[i];
    }
  }
  return out;
}

}  // namespace vokadic::text
