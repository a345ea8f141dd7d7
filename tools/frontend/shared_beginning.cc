#include "frontend/shared_beginning.h"

#include <algorithm>

#include "frontend/text_fold.h"

namespace vokadic::frontend {

std::vector<std::string> SharingLongestBeginning(const HeadwordIndex& index, std::string_view text,
                                                 size_t limit) {
  const std::u32string key = CodePoints(FoldKey(text));
  std::vector<std::string> out;
  // At most one character short of the whole key: the keys that begin
  // with all of it are Suggest's own candidates.
  const size_t shared =
      key.empty() ? 0 : std::min(index.LongestSharedBeginning(key), key.size() - 1);
  if (shared < kLeastSharedBeginning) return out;
  index.ForEachWithPrefix(std::u32string_view(key).substr(0, shared),
                          [&](const KeyView&, uint32_t from, uint32_t to) {
                            for (uint32_t word = from; word < to && out.size() < limit; ++word) {
                              out.emplace_back(index.Text(word));
                            }
                            return out.size() < limit;
                          });
  return out;
}

}  // namespace vokadic::frontend
