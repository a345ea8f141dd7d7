#include "frontend/shared_beginning.h"

#include "frontend/text_fold.h"

namespace vokadic::frontend {

std::vector<std::string> SharingLongestBeginning(const HeadwordIndex& index, std::string_view text,
                                                 size_t limit) {
  const std::u32string key = CodePoints(FoldKey(text));
  std::vector<std::string> out;
  // From one character short of the whole key: the keys that begin with
  // all of it are Suggest's own candidates.
  for (size_t shared = key.size(); shared-- > kLeastSharedBeginning;) {
    const auto [first, last] = index.KeyRange(ToUtf8(key.substr(0, shared)));
    if (first == last) continue;
    for (size_t i = first; i < last && out.size() < limit; ++i) {
      out.push_back(index.sorted()[i].text);
    }
    break;
  }
  return out;
}

}  // namespace vokadic::frontend
