// The browse path: reuse the word list or fill it anew, then serve.
#include "browse/browse.h"

#include <cstring>

#include "browse/serve.h"
#include "lookup/buffers.h"
#include "platform/platform.h"
#include "vokadic.h"

namespace vokadic {
namespace {

// Smallest mode that asks for a page rather than a neighbour.
constexpr int32_t kFirstPageMode = 2;

// Each fill starts from an empty list. An empty list is kept as it is; a
// missing one (its creation once failed) is created again.
void EmptyWordList(WordListState& list) {
  if (list.wordList != nullptr && platform::ListCount(list.wordList) == 0)
    return;
  platform::DestroyList(list.wordList);
  list.wordList = platform::CreateList(list.moduleHandle);
}

void RebuildWordList(const Dictionary& dictionary, WordListState& list,
                     char* firstWord, const char* context, uint32_t flags) {
  EmptyWordList(list);
  if ((flags & VOKADIC_PHRASE_LIST) != 0) {
    FillRelatedList(dictionary, list, firstWord);
    // Phrases are browsed by the whole source, not by its first word.
    const size_t length = strnlen(context, kQueryBufferBytes - 1);
    std::memcpy(firstWord, context, length);
    firstWord[length] = '\0';
  } else {
    FillWordList(dictionary, list, firstWord);
  }
}

}  // namespace

int32_t Browse(const Dictionary& dictionary, WordListState& list,
               char* firstWord, char* context, char* destination, int32_t size,
               int32_t mode, uint32_t flags) {
  int32_t count = platform::ListCount(list.wordList);
  int32_t index = platform::ListFindExact(list.wordList, firstWord);
  if (count == 0 || index < 0 || flags != list.previousBrowseFlags) {
    RebuildWordList(dictionary, list, firstWord, context, flags);
    index = platform::ListFindExact(list.wordList, firstWord);
  }
  count = platform::ListCount(list.wordList);

  const int32_t result =
      mode >= kFirstPageMode
          ? ServePage(list, firstWord, index, count, mode, destination, size)
          : ServeNeighbour(dictionary, list, firstWord, context, index, count,
                           mode, flags, destination, size);
  list.previousBrowseFlags = flags;
  return result;
}

}  // namespace vokadic
