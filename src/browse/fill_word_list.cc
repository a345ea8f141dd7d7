// The first-letter fill: the English or Chinese words that share a browse
// query's first letter.
#include <cstring>

#include "browse/browse.h"
#include "lookup/query_text.h"

namespace vokadic {

void FillWordList(const Dictionary& dictionary, WordListState& list,
                  char* word) {
  if (IsChinese(word)) {
    FillChinesePrefixList(dictionary, list, word);
    return;
  }
  char cleaned[kMaxCleanedBytes + 1];
  TrimEnd(cleaned, CopyFromFirstLetter(word, cleaned),
          [](uint8_t c) { return IsLetter(c) != 0; });
  if (char* space = std::strchr(cleaned, ' ')) *space = '\0';
  std::strcpy(word, cleaned);
  FillPrefixList(dictionary, list, word);
}

}  // namespace vokadic
