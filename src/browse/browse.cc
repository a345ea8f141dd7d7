// The browse path: reuse the word list or fill it anew, then serve.
#include "browse/browse.h"

#include <cstring>

#include "browse/serve.h"
#include "engine/engine_state.h"
#include "engine/translate_query.h"
#include "lookup/buffers.h"
#include "platform/platform.h"
#include "vokadic.h"

namespace vokadic {
namespace {

// Smallest mode that asks for a page rather than a neighbour.
constexpr int32_t kFirstPageMode = 2;

// Each fill starts from an empty list. An empty list is kept as it is; a
// missing one (its creation once failed) is created again.
void EmptyWordList() {
  if (gEngine.wordList != nullptr &&
      platform::ListCount(gEngine.wordList) == 0)
    return;
  platform::DestroyList(gEngine.wordList);
  gEngine.wordList = platform::CreateList(gEngine.moduleHandle);
}

void RebuildWordList(char* firstWord, const char* context, uint32_t flags) {
  EmptyWordList();
  if ((flags & VOKADIC_PHRASE_LIST) != 0) {
    FillRelatedList(firstWord);
    // Phrases are browsed by the whole source, not by its first word.
    const size_t length = strnlen(context, kQueryBufferBytes - 1);
    std::memcpy(firstWord, context, length);
    firstWord[length] = '\0';
  } else {
    FillWordList(firstWord);
  }
}

}  // namespace

int32_t Browse(char* firstWord, char* context, char* destination, int32_t size,
               int32_t mode, uint32_t flags) {
  int32_t count = platform::ListCount(gEngine.wordList);
  int32_t index = platform::ListFindExact(gEngine.wordList, firstWord);
  if (count == 0 || index < 0 || flags != gEngine.previousBrowseFlags) {
    RebuildWordList(firstWord, context, flags);
    index = platform::ListFindExact(gEngine.wordList, firstWord);
  }
  count = platform::ListCount(gEngine.wordList);

  const int32_t result =
      mode >= kFirstPageMode
          ? ServePage(firstWord, index, count, mode, destination, size)
          : ServeNeighbour(firstWord, context, index, count, mode, flags,
                           destination, size);
  gEngine.previousBrowseFlags = flags;
  return result;
}

}  // namespace vokadic
