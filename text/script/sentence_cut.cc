#include "text/script/sentence_cut.h"

namespace vokadic::text {
namespace {

constexpr unsigned char kFirstNonAscii = 0x80;
// The bytes that go on a UTF-8 sequence: 10xxxxxx.
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;
constexpr size_t kWideBytes = 2;  // a GB2312 character beyond ASCII

bool IsAscii(char c) { return static_cast<unsigned char>(c) < kFirstNonAscii; }
bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & kContinuationMask) == kContinuation;
}
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// `text` cut at `keep`, without the blanks before that point.
size_t WithoutBlanksBefore(std::string_view text, size_t keep) {
  while (keep > 0 && IsBlank(text[keep - 1])) --keep;
  return keep;
}

}  // namespace

size_t Gb2312Length(std::string_view utf8) {
  size_t bytes = 0;
  for (const char c : utf8) {
    if (IsAscii(c)) ++bytes;
    else if (!IsContinuation(c)) bytes += kWideBytes;
  }
  return bytes;
}

size_t CutToFit(std::string_view text, size_t limit) {
  if (Gb2312Length(text) <= limit) return text.size();
  size_t at = 0, bytes = 0;
  while (at < text.size() && IsBlank(text[at])) ++at, ++bytes;
  const size_t start = at;
  // The first word must fit whole; then the text is kept up to the last
  // blank within the limit.
  size_t keep = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (IsBlank(c)) {
      if (bytes > limit) break;
      keep = at;
    }
    if (!IsContinuation(c)) bytes += IsAscii(c) ? 1 : kWideBytes;
  }
  if (keep > start || start == text.size() || IsAscii(text[start])) return WithoutBlanksBefore(text, keep);
  // Chinese has no spaces between words, and the engine reads only the
  // first few characters: the most whole characters that fit.
  keep = 0;
  bytes = start;
  for (at = start; at < text.size();) {
    bytes += IsAscii(text[at]) ? 1 : kWideBytes;
    if (bytes > limit) break;
    ++at;
    while (at < text.size() && IsContinuation(text[at])) ++at;
    keep = at;
  }
  return WithoutBlanksBefore(text, keep);
}

}  // namespace vokadic::text
