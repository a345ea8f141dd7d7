// The Chinese fill: the words of one to four characters that share the
// query's first character.
#include "browse/browse.h"
#include "browse/prefix_run.h"
#include "store/format.h"
#include "store/search.h"

namespace vokadic {

void FillChinesePrefixList(const Dictionary& dictionary, WordListState& list,
                           const char* word) {
  if (word[0] == '\0' || word[1] == '\0') return;
  const char prefix[] = {word[0], word[1], '\0'};
  for (int32_t length = kChineseCharBytes; length <= kMaxListedChineseBytes;
       length += kChineseCharBytes) {
    const int32_t first = FindChinesePrefix(dictionary, prefix, length);
    ResidentEntries group;
    if (first < 0 || !ChineseGroupEntries(dictionary, length, &group)) continue;
    AddPrefixRun(list, group, first, prefix, kChineseCharBytes);
  }
}

}  // namespace vokadic
