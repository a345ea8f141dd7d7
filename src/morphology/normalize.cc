// Sentence normalization: each token in its headword form, single spaces,
// and the cursor carried over to the rewritten text.
#include "morphology/normalize.h"

#include <cstring>

#include "morphology/headword.h"

namespace vokadic {
namespace {

constexpr char kSpace = ' ';
constexpr int32_t kNoPosition = -1;

static_assert(kTokenBufferBytes > kMaxTokenBytes);
static_assert(kTokenBufferBytes >= kWordWindowBytes,
              "ResolveHeadword rewrites a whole window of the token buffer");

}  // namespace

// Bounds: the normalized text, its terminator included, must fit both the
// 1024-byte result buffer and the caller's `capacity`. Only runs of more
// than 28 non-space bytes make the text grow, so ordinary input always
// fits; when it would not, the text is cut before the first token that
// does not fit whole and that token and all after it are dropped. A cursor
// whose token was dropped stays as it was, as for a cursor past the text.
void NormalizeSentence(const Dictionary& dictionary, char* text,
                       size_t capacity, int32_t* cursor) {
  if (capacity == 0) return;
  const size_t limit = capacity < static_cast<size_t>(kNormalizedBufferBytes)
                           ? capacity
                           : static_cast<size_t>(kNormalizedBufferBytes);
  const size_t n = strnlen(text, capacity);

  char result[kNormalizedBufferBytes] = {};
  size_t used = 0;
  int32_t outputPosition = kNoPosition;

  size_t i = 0;
  while (i < n) {
    char word[kTokenBufferBytes] = {};
    int32_t tokenLength = 0;
    while (i < n && text[i] == kSpace) ++i;

    int32_t positionHere = outputPosition;
    while (i < n && text[i] != kSpace && tokenLength < kMaxTokenBytes) {
      if (positionHere == kNoPosition && static_cast<int64_t>(i) >= *cursor) {
        positionHere = static_cast<int32_t>(used);
      }
      word[tokenLength++] = text[i++];
    }

    char typed[kTokenBufferBytes];
    std::memcpy(typed, word, sizeof typed);
    if (ResolveHeadword(dictionary, word) < 0) {
      std::memcpy(word, typed, sizeof word);
    } else {
      // A capital at the start of a word stays as it was typed.
      word[0] = typed[0];
    }

    const size_t wordLength = strnlen(word, kTokenBufferBytes);
    // The token and a terminator in place of its space must fit.
    if (used + wordLength + 1 > limit) break;
    std::memcpy(result + used, word, wordLength);
    used += wordLength;
    result[used++] = kSpace;
    outputPosition = positionHere;
  }

  if (used > 0) --used;  // the space after the last token
  result[used] = '\0';
  std::memcpy(text, result, used + 1);
  if (outputPosition != kNoPosition) *cursor = outputPosition;
}

}  // namespace vokadic
