// The English fill: the short headwords that share the query's first byte.
#include "browse/browse.h"
#include "browse/prefix_run.h"
#include "engine/engine_state.h"
#include "store/search.h"

namespace vokadic {

void FillPrefixList(const char* word) {
  if (gEngine.wordTableBody == nullptr) return;
  // An empty prefix would begin every headword; such a query lists none.
  if (word[0] == '\0') return;
  const char prefix[] = {word[0], '\0'};
  constexpr int32_t kPrefixBytes = 1;
  for (int32_t length = 1; length <= kMaxListedWordBytes; ++length) {
    const int32_t first = FindWordPrefix(prefix, length);
    ResidentEntries group;
    if (first < 0 || !WordGroupEntries(length, &group)) continue;
    AddPrefixRun(group, first, prefix, kPrefixBytes);
  }
}

}  // namespace vokadic
