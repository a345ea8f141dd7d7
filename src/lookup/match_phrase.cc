// Whether a phrase stands in the context near the cursor, between spaces
// or the ends of the text.
#include <cstring>

#include "lookup/english_word.h"

namespace vokadic {
namespace {

constexpr char kSpace = ' ';

}  // namespace

int32_t MatchPhraseInContext(const char* phrase, const char* context,
                             int32_t cursor) {
  const auto c = static_cast<int64_t>(std::strlen(context));
  const auto p = static_cast<int64_t>(std::strlen(phrase));
  if (c <= 0 || c <= cursor) return 0;

  // The window starts far enough back for the phrase to end at the cursor.
  const int64_t w = p < cursor ? cursor - p : 0;
  if (p > c - w) return 0;

  // Only the first occurrence in the window is judged.
  const char* found = std::strstr(context + w, phrase);
  if (found == nullptr) return 0;
  if (found != context && found[-1] != kSpace) return 0;
  const char after = found[p];
  return (after == kSpace || after == '\0') ? 1 : 0;
}

}  // namespace vokadic
