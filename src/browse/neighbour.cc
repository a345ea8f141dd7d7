// A neighbour request: the entry before or after the word, as text or
// translated.
#include <cstdint>
#include <cstring>

#include "browse/serve.h"
#include "lookup/buffers.h"
#include "lookup/translate_query.h"
#include "platform/platform.h"
#include "vokadic.h"

namespace vokadic {
namespace {

// No neighbour: an index outside every list.
constexpr int32_t kNoNeighbour = -1;

int32_t NeighbourIndex(WordListState& list, const char* word, int32_t index,
                       int32_t mode) {
  const bool previous = mode == VOKADIC_MODE_PREVIOUS;
  if (index >= 0) return previous ? index - 1 : index + 1;
  const int32_t place = PlaceInList(list, word);
  if (place < 0) return kNoNeighbour;
  return previous ? place - 1 : place;
}

}  // namespace

int32_t ServeNeighbour(const Dictionary& dictionary, WordListState& list,
                       char* firstWord, char* context, int32_t index,
                       int32_t count, int32_t mode, uint32_t flags,
                       char* destination, int32_t size) {
  const int32_t neighbour = NeighbourIndex(list, firstWord, index, mode);
  firstWord[0] = '\0';
  if (neighbour >= 0 && neighbour < count)
    platform::ListGetText(list.wordList, neighbour, firstWord,
                          kQueryBufferBytes);
  if (size < 1) return 0;
  destination[0] = '\0';
  if (firstWord[0] == '\0') return 0;

  if ((flags & VOKADIC_TRANSLATE_NEIGHBOUR) != 0) {
    // Looked up like a whole source: a Chinese neighbour as one word.
    const size_t length = strnlen(firstWord, kQueryBufferBytes - 1);
    std::memcpy(context, firstWord, length);
    context[length] = '\0';
    const int32_t related = (flags & VOKADIC_RELATED_PHRASES) != 0 ? 1 : 0;
    return TranslateQuery(dictionary, firstWord, context, 1, related,
                          destination, size);
  }

  // A text that does not fit is not cut: the host gets no neighbour.
  const size_t length = std::strlen(firstWord);
  if (length >= static_cast<size_t>(size)) return 0;
  std::memcpy(destination, firstWord, length + 1);
  return 1;
}

}  // namespace vokadic
