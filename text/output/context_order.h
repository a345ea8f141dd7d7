// The senses of a word's answer in the order its sentence wants: the
// words around it tell a verb from a noun often enough (will last, an
// upgrade, it stores them), and the line of that part of speech, when it
// stands a little further down, comes first.
#ifndef VOKADIC_TEXT_OUTPUT_CONTEXT_ORDER_H_
#define VOKADIC_TEXT_OUTPUT_CONTEXT_ORDER_H_

#include <string>
#include <string_view>

namespace vokadic::text {

// What the words around a word say it is.
enum class WordUse { kUnknown, kVerb, kNominal };

// The use of `word` between `before` (the text before it in its sentence)
// and `after` (the text after it): a noun or adjective after an article
// or a possessive (an upgrade, our work); a verb after a modal, a subject
// pronoun or "to" (will last, it stores, to install), or before an
// article or an object pronoun (easing the creation, stores them) when
// nothing before says otherwise. kUnknown when the words say nothing, or
// punctuation stands between.
WordUse UseInContext(std::string_view before, std::string_view word, std::string_view after);

// Puts the first sense line of `use` first among the first few sense
// lines of a word answer (UTF-8, "单词: " label line first; a form's note
// stays at the head, the transcription stays on the first sense line),
// when the first sense is of another of noun, verb or adjective. Only
// lines with Chinese move. False when nothing moved.
bool PutUseFirst(WordUse use, std::string* answer);

}  // namespace vokadic::text

#endif  // VOKADIC_TEXT_OUTPUT_CONTEXT_ORDER_H_
