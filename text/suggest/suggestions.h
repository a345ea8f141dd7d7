// The headwords nearest to a word the dictionary does not hold, ranked
// from the whole headword list.
#ifndef VOKADIC_TOOLS_FRONTEND_SUGGESTIONS_H_
#define VOKADIC_TOOLS_FRONTEND_SUGGESTIONS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/headwords/headword_index.h"
#include "text/suggest/edit_distance.h"

namespace vokadic::text {

inline constexpr size_t kDefaultSuggestions = 5;

// At most `limit` headwords near `text`, compared by key (FoldKey: case,
// full-width and accented letters folded, spaces and punctuation around
// it ignored). A headword is a candidate when it lies within a few edits
// of the key (one for keys of up to 4 characters, two beyond; a swap of
// neighbours is one edit), when its key begins with the
// text's, or, for Chinese, when the text begins with it (two characters
// or more).
// Ranked by weighted edits (WeightedEditDistance), then by the characters they share at both ends, then
// by key. A key the index holds comes first, at distance 0.
std::vector<std::string> Suggest(const HeadwordIndex& index, std::string_view text, size_t limit);

// Whether a lookup of `headword` as a whole can find it: the engine takes
// a text that begins outside ASCII for Chinese (two GB2312 bytes for each
// character) and looks it up whole only up to five characters, so a
// longer Chinese headword is reached by browsing alone. Suggestions hold
// only headwords that a lookup finds.
bool FoundByLookup(std::string_view headword);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_SUGGESTIONS_H_
