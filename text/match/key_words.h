// The parts of a key that the word strategies compare: its words (split
// at spaces and ASCII punctuation) and one edit between two keys.
#ifndef VOKADIC_TEXT_MATCH_KEY_WORDS_H_
#define VOKADIC_TEXT_MATCH_KEY_WORDS_H_

#include <string_view>

namespace vokadic::match {

enum class WordPlace { kAny, kFirst, kLast };

// True when `word` is a whole word of `key` at `place`; a key of one word
// is its own first and last.
bool HasWordAt(std::u32string_view key, std::u32string_view word, WordPlace place);

// True when `a` and `b` are at most one insertion, deletion or
// substitution apart (Levenshtein distance 0 or 1).
bool WithinOneEdit(std::u32string_view a, std::u32string_view b);

}  // namespace vokadic::match

#endif  // VOKADIC_TEXT_MATCH_KEY_WORDS_H_
