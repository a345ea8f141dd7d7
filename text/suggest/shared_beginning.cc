#include "text/suggest/shared_beginning.h"

#include <algorithm>

#include "text/suggest/suggestions.h"
#include "text/script/text_fold.h"

namespace vokadic::text {

std::vector<std::string> SharingLongestBeginning(const HeadwordIndex& index, std::string_view text,
                                                 size_t limit) {
  const std::u32string key = CodePoints(FoldKey(text));
  // At most one character short of the whole key: the keys that begin
  // with all of it are Suggest's own candidates.
  const size_t shared =
      key.empty() ? 0 : std::min(index.LongestSharedBeginning(key), key.size() - 1);
  if (shared < kLeastSharedBeginning) return {};
  return index.WithKeyPrefix(std::u32string_view(key).substr(0, shared), limit, FoundByLookup);
}

}  // namespace vokadic::text
