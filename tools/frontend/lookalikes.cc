#include "frontend/lookalikes.h"

#include <array>
#include <cstdint>
#include <utility>

namespace vokadic::frontend {
namespace {

// (as people write it, as iconv's GB2312 table has it), in UTF-8.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kPairs = {{
    {"\xC2\xB7", "\xE3\x83\xBB"},      // U+00B7 - U+30FB
    {"\xE2\x80\x94", "\xE2\x80\x95"},  // U+2014 - U+2015
}};

template <bool kToGb2312>
std::string Replace(std::string_view text) {
  // Every mark to replace begins with one of these bytes; the runs between
  // them are copied whole.
  std::array<bool, 256> leads{};
  for (const auto& [written, stored] : kPairs) {
    leads[static_cast<uint8_t>((kToGb2312 ? written : stored).front())] = true;
  }
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    size_t lead = at;
    while (lead < text.size() && !leads[static_cast<uint8_t>(text[lead])]) ++lead;
    out.append(text, at, lead - at);
    at = lead;
    if (at == text.size()) break;
    bool matched = false;
    for (const auto& [written, stored] : kPairs) {
      const std::string_view from = kToGb2312 ? written : stored;
      if (text.substr(at, from.size()) == from) {
        out += kToGb2312 ? stored : written;
        at += from.size();
        matched = true;
        break;
      }
    }
    if (!matched) out += text[at++];
  }
  return out;
}

}  // namespace

std::string ToGb2312Forms(std::string_view utf8) { return Replace<true>(utf8); }
std::string FromGb2312Forms(std::string_view utf8) { return Replace<false>(utf8); }

}  // namespace vokadic::frontend
