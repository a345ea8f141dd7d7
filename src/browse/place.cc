// Where a word that is not in the word list would stand.
#include "browse/serve.h"
#include "platform/platform.h"

namespace vokadic {

int32_t PlaceInList(WordListState& list, const char* word) {
  const int32_t place = platform::ListAdd(list.wordList, word);
  if (place >= 0) platform::ListDelete(list.wordList, place);
  return place;
}

}  // namespace vokadic
