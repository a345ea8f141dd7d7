// A page request: the entries of a window around the word, one a line.
#include <cstdint>
#include <cstring>

#include "browse/serve.h"
#include "lookup/buffers.h"
#include "platform/platform.h"

namespace vokadic {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr int64_t kLineEndBytes = sizeof(kLineEnd) - 1;

}  // namespace

int32_t ServePage(WordListState& list, char* firstWord, int32_t index,
                  int32_t count, int32_t halfWidth, char* destination,
                  int32_t size) {
  // In 64 bits: a huge half-width must not wrap around.
  int64_t start;
  int64_t end;
  if (index < 0) {
    // The w entries before the word's place and the w from it on.
    int32_t place = PlaceInList(list, firstWord);
    if (place < 0) place = 0;
    start = int64_t{place} - halfWidth;
    end = int64_t{place} + halfWidth;
  } else {
    start = int64_t{index} - halfWidth;
    end = int64_t{index} + halfWidth + 1;
  }
  if (start < 0) start = 0;
  if (end > count) end = count;

  if (size < 1) return static_cast<int32_t>(end);
  destination[0] = '\0';
  int64_t written = 0;
  for (int64_t i = start; i < end; ++i) {
    const int32_t length = platform::ListGetText(
        list.wordList, static_cast<int32_t>(i), firstWord, kQueryBufferBytes);
    if (length < 0) continue;
    // An entry that does not fit is left out; a later, shorter one may.
    if (written + length + kLineEndBytes >= size) continue;
    std::memcpy(destination + written, firstWord, static_cast<size_t>(length));
    written += length;
    std::memcpy(destination + written, kLineEnd, kLineEndBytes + 1);
    written += kLineEndBytes;
  }
  return static_cast<int32_t>(end);
}

}  // namespace vokadic
