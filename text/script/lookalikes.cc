#include "text/script/lookalikes.h"

#include <array>
#include <utility>

namespace vokadic::text {
namespace {

// (as people write it, as iconv's GB2312 table has it), in UTF-8.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kPairs = {{
    {"\xC2\xB7", "\xE3\x83\xBB"},      // U+00B7 - U+30FB
    {"\xE2\x80\x94", "\xE2\x80\x95"},  // U+2014 - U+2015
}};

template <bool kToGb2312>
std::string Replace(std::string_view text) {
  const auto from = [](size_t i) { return kToGb2312 ? kPairs[i].first : kPairs[i].second; };
  const auto to = [](size_t i) { return kToGb2312 ? kPairs[i].second : kPairs[i].first; };
  // Where each mark next stands: the runs between them are copied whole.
  std::array<size_t, kPairs.size()> next{};
  for (size_t i = 0; i < kPairs.size(); ++i) next[i] = text.find(from(i));
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  for (;;) {
    size_t nearest = std::string_view::npos, which = 0;
    for (size_t i = 0; i < kPairs.size(); ++i) {
      if (next[i] < nearest) nearest = next[i], which = i;
    }
    if (nearest == std::string_view::npos) break;
    out.append(text, at, nearest - at);
    out += to(which);
    at = nearest + from(which).size();
    for (size_t i = 0; i < kPairs.size(); ++i) {
      if (next[i] != std::string_view::npos && next[i] < at) next[i] = text.find(from(i), at);
    }
  }
  out.append(text, at);
  return out;
}

}  // namespace

std::string ToGb2312Forms(std::string_view utf8) { return Replace<true>(utf8); }
std::string FromGb2312Forms(std::string_view utf8) { return Replace<false>(utf8); }

}  // namespace vokadic::text
