// Where a word that is not in the word list would stand.
#include "browse/serve.h"
#include "engine/engine_state.h"
#include "platform/platform.h"

namespace vokadic {

int32_t PlaceInList(const char* word) {
  const int32_t place = platform::ListAdd(gEngine.wordList, word);
  if (place >= 0) platform::ListDelete(gEngine.wordList, place);
  return place;
}

}  // namespace vokadic
