// A word as running text writes it, read as the dictionary holds it: with
// a trademark sign or a parenthesised ending after it (LITE(tm), Java™,
// file(s)), as an abbreviation with dots (U.S., Ph.D.), as a dotted name
// (example.com, non-free.pl), or broken at a line end ("com- bining").
#ifndef VOKADIC_TOOLS_FRONTEND_WRITTEN_READINGS_H_
#define VOKADIC_TOOLS_FRONTEND_WRITTEN_READINGS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/script/word_readings.h"

namespace vokadic::text {

// An abbreviation's parts are this short (U.S, e.g, Ph.D); a dotted word
// with a longer part is a name (example.com), read part by part.
inline constexpr size_t kMaxAbbreviationPart = 2;

// `text` without the trademark and copyright signs (™, ℠, ®, ©), which
// GB2312 lacks and no headword holds, with `why` naming those left out;
// false when it holds none.
bool WithoutSigns(std::string_view text, std::string* out, std::string* why);

// `text` with a parenthesised ending of its first word left out: a
// trademark mark, (tm), (R), (C), (SM), or a plural written in
// parentheses, (s), (es). False when the first word has none.
bool WithoutMarkTail(std::string_view text, WordReading* reading);

// The parts of `word` at its dots, when it has any and each part is
// letters, with hyphens inside (non-free.pl: non-free, pl); else none.
std::vector<std::string_view> DottedParts(std::string_view word);

// True when each of `parts` (two or more) is at most kMaxAbbreviationPart
// letters long.
bool IsAbbreviation(const std::vector<std::string_view>& parts);

// A first word that ends a line with a hyphen, joined with the next word
// when that one begins in lower case, as one word ("com- bining" ->
// combining) and then with the hyphen kept ("self- contained" ->
// self-contained); each counts only as a word of its own (`exact`). Empty
// when the text does not begin so.
std::vector<WordReading> LineEndJoins(std::string_view text);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_WRITTEN_READINGS_H_
