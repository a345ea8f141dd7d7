// A word looked up in a sentence longer than the engine takes: the word
// is what the reader asked for, and the sentence after it only context
// for a phrase that begins with it, so the sentence is cut to fit rather
// than refused.
#ifndef VOKADIC_TOOLS_FRONTEND_SENTENCE_CUT_H_
#define VOKADIC_TOOLS_FRONTEND_SENTENCE_CUT_H_

#include <cstddef>
#include <string_view>

namespace vokadic::text {

// The bytes of a UTF-8 text that has a GB2312 form in that form: one for
// an ASCII character, two for any other.
size_t Gb2312Length(std::string_view utf8);

// How many bytes of UTF-8 `text` (one that has a GB2312 form) to keep so
// that their GB2312 form holds at most `limit` bytes: the text up to the
// last space that leaves the first word whole, without the spaces before
// it; for a text that begins with a Chinese character and has no such
// space (Chinese writes none between words, and the engine looks it up
// among its first few characters), the most whole characters that fit.
// The whole text when it fits; 0 when even its first word does not.
size_t CutToFit(std::string_view text, size_t limit);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_SENTENCE_CUT_H_
