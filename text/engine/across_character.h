// Browsing past the end of a Chinese first character. The engine's lists
// hold the Chinese words that share a first character, in GB2312 byte
// order, so its neighbour requests stop at the end of one; a host goes on
// from the headword list.
#ifndef VOKADIC_TOOLS_FRONTEND_ACROSS_CHARACTER_H_
#define VOKADIC_TOOLS_FRONTEND_ACROSS_CHARACTER_H_

#include <string>
#include <string_view>

#include "text/headwords/headword_index.h"

namespace vokadic::text {

// The first Chinese headword, in GB2312 byte order, of the nearest first
// character after `word`'s in GB2312 order (`after`), or the last one of
// the nearest before it. Empty when there is none, or `word` does not
// begin with a character that GB2312 writes in two bytes.
std::string AcrossFirstCharacter(const HeadwordIndex& index, std::string_view word, bool after);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_ACROSS_CHARACTER_H_
