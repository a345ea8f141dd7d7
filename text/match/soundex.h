// American Soundex: a letter and three digits for how an English word
// sounds, so that Robert and Rupert, or Smith and Smyth, share a code.
#ifndef VOKADIC_TEXT_MATCH_SOUNDEX_H_
#define VOKADIC_TEXT_MATCH_SOUNDEX_H_

#include <string>
#include <string_view>

namespace vokadic::match {

inline constexpr size_t kSoundexLength = 4;

// The code of the ASCII letters of `key` (lower case; other characters are
// passed over), or empty when it holds no letter.
std::string Soundex(std::u32string_view key);

}  // namespace vokadic::match

#endif  // VOKADIC_TEXT_MATCH_SOUNDEX_H_
