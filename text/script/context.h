// The context a word is looked up in, made ready for the engine's phrase
// search: that search takes a phrase only when a space or the end of the
// text follows it, so "ice cream, please" would find "ice" alone.
#ifndef VOKADIC_TOOLS_FRONTEND_CONTEXT_H_
#define VOKADIC_TOOLS_FRONTEND_CONTEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vokadic::text {

// `source` (GB2312) with a space put between a word and ASCII punctuation
// that touches it, after the first word ("ice cream, please" -> "ice
// cream , please"). The first word, the looked-up one, is left as it is
// unless its ending holds a full stop behind other punctuation, which the
// engine's cleaning cannot take off ("below). Then" -> "below ). Then");
// a word's inner apostrophes and hyphens (don't, well-known), two-byte
// characters, and what already has spaces stay as they are too. The
// result holds at most `limit` bytes: it is cut after the last whole word
// that fits, never inside a word or a character.
std::string SeparatePunctuation(std::string_view source, size_t limit);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_CONTEXT_H_
