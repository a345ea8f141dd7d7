// The fallback of a miss that no headword lies a few edits from: the
// headwords that begin the way the word does, as far as any do.
#ifndef VOKADIC_TOOLS_FRONTEND_SHARED_BEGINNING_H_
#define VOKADIC_TOOLS_FRONTEND_SHARED_BEGINNING_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/headwords/headword_index.h"

namespace vokadic::text {

// Fewer shared characters than this say nothing about the word: one
// letter in common is most of a dictionary's letter.
inline constexpr size_t kLeastSharedBeginning = 2;

// At most `limit` headwords whose key shares the longest beginning with
// FoldKey(text) that any key shares, of kLeastSharedBeginning characters
// or more, in key order ("xyzzyq": xy, xylem, ... when nothing begins
// "xyz"). Empty when no key shares that much.
std::vector<std::string> SharingLongestBeginning(const HeadwordIndex& index, std::string_view text,
                                                 size_t limit);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_SHARED_BEGINNING_H_
