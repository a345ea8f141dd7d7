#include "text/suggest/count_filter.h"

namespace vokadic::text {

CountFilter CountFilterOf(std::u32string_view text) {
  uint8_t counts[kLetterClasses];
  LetterCounts(text.data(), text.size(), counts);
  CountFilter filter;
  filter.filters = text.size() <= kMostCounted;
  for (size_t c = 0; c < kLetterClasses; ++c) {
    if (counts[c] > 0) filter.classes.push_back(TextClass{c, counts[c]});
    filter.filters = filter.filters && counts[c] <= kMostPackedCount;
  }
  return filter;
}

}  // namespace vokadic::text
