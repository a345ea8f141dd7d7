// The English fill: the short headwords that share the query's first byte.
#include "browse/browse.h"
#include "browse/prefix_run.h"
#include "store/search.h"

namespace vokadic {

void FillPrefixList(const Dictionary& dictionary, WordListState& list,
                    const char* word) {
  if (dictionary.wordTableBody == nullptr) return;
  // An empty prefix would begin every headword; such a query lists none.
  if (word[0] == '\0') return;
  const char prefix[] = {word[0], '\0'};
  constexpr int32_t kPrefixBytes = 1;
  for (int32_t length = 1; length <= kMaxListedWordBytes; ++length) {
    const int32_t first = FindWordPrefix(dictionary, prefix, length);
    ResidentEntries group;
    if (first < 0 || !WordGroupEntries(dictionary, length, &group)) continue;
    AddPrefixRun(list, group, first, prefix, kPrefixBytes);
  }
}

}  // namespace vokadic
