// A phrase the engine finds at the head of a sentence that the sentence
// does not mean: a preposition or an article with the word after it, where
// that word begins a noun phrase whose noun follows (in two weeks, the
// true place, to the root directory, for free lessons). The engine's rule
// takes the longest phrase there is; the reader pointing at "in" wants the
// word.
#ifndef VOKADIC_TEXT_ENGINE_LITERAL_PHRASES_H_
#define VOKADIC_TEXT_ENGINE_LITERAL_PHRASES_H_

#include <functional>
#include <string>
#include <string_view>

namespace vokadic::text {

// The engine's answer (GB2312) for one word looked up alone; empty when
// it finds nothing.
using WordAnswer = std::function<std::string(const std::string& word)>;

// True when `answer`, the engine's GB2312 answer for `source`, is a phrase
// the sentence reads literally: the phrase is a preposition or article, an
// article perhaps, and one more word, no quantifier after an article (a
// few, the same and the like are meant before their noun), it stands whole at the
// head of `source` with no punctuation after it, and the next word is a
// noun by its own answer (its first sense a noun's, or a plural's note).
bool ReadsLiterally(std::string_view answer, std::string_view source, const WordAnswer& wordAnswer);

}  // namespace vokadic::text

#endif  // VOKADIC_TEXT_ENGINE_LITERAL_PHRASES_H_
