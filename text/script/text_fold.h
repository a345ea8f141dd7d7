// Forms of Latin text that people type for the same word: capitals,
// full-width letters (ａｐｐｌｅ), accented letters (café), spaces and
// punctuation around it.
#ifndef VOKADIC_TOOLS_FRONTEND_TEXT_FOLD_H_
#define VOKADIC_TOOLS_FRONTEND_TEXT_FOLD_H_

#include <string>
#include <string_view>

namespace vokadic::text {

// Full-width ASCII (U+FF01..U+FF5E, and the ideographic space) to ASCII,
// and Latin letters with accents to their base letters. Everything else,
// Chinese included, is left as it is. `text` must be valid UTF-8.
std::string FoldLatin(std::string_view text);

// The key a headword is compared by: FoldLatin, lower case, and without the
// spaces and punctuation around it. A byte that begins no UTF-8 sequence
// becomes U+FFFD.
std::string FoldKey(std::string_view text);

// The characters of UTF-8 `text`; a byte that begins no valid sequence
// counts as one character (U+FFFD).
std::u32string CodePoints(std::string_view text);
void AppendCodePoints(std::string_view text, std::u32string* out);
std::string ToUtf8(std::u32string_view chars);

// The lower-case form of one character.
char32_t LowerCase(char32_t c);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_TEXT_FOLD_H_
