// Which of a word's related phrases get their glosses: a caller that
// shows only a page of them, in an order of its own, asks for that page,
// and every other phrase is written without its gloss (its line then
// ends at its tab), the lines in that order. Not part of SearchWords: the
// library's own answers always hold every gloss, in the links' order.
#ifndef VOKADIC_LOOKUP_RELATED_WINDOW_H_
#define VOKADIC_LOOKUP_RELATED_WINDOW_H_

#include <cstdint>

namespace vokadic {

struct RelatedWindow {
  // The place of `phrase` (GB2312, NUL-terminated) in the caller's order,
  // lower first; phrases of equal places keep the engine's order.
  // `ordinal` is the phrase's place in the dictionary's phrase table (the
  // same phrase always the same, no two alike; -1 when it has none), by
  // which a caller may keep the places it has found.
  using Rank = uint32_t (*)(const void* context, const char* phrase, int32_t ordinal);
  Rank rank = nullptr;
  const void* context = nullptr;
  // The page, as places in that order: `count` phrases from the `first`.
  int32_t first = 0;
  int32_t count = 0;
  // Set by the engine when it wrote the lines so, in the order of `rank`;
  // left false when it wrote every gloss in the links' order, as it does
  // when the lines might not all fit.
  bool ordered = false;
};

}  // namespace vokadic

#endif  // VOKADIC_LOOKUP_RELATED_WINDOW_H_
