// The phrase a word may be part of that begins before it in its sentence
// (*of* course, *instead* of, *as well* as): the phrases to ask for a
// lookup given the text before the word, and whether an answer is one of
// them. The host (Session::Answer) and the server (server/phrase_before.h)
// ask them on their own threads; what is asked and what counts is here.
#ifndef VOKADIC_TEXT_ENGINE_PHRASE_CANDIDATES_H_
#define VOKADIC_TEXT_ENGINE_PHRASE_CANDIDATES_H_

#include <string>
#include <string_view>
#include <vector>

#include "text/engine/request.h"

namespace vokadic::text {

// How far back a phrase may begin before the word looked up: as well as,
// in front of, at the end of.
inline constexpr size_t kPhraseWordsBefore = 3;
// What a reply read as such a phrase says was done.
inline constexpr std::string_view kPhraseBeforeConversion = "the word is part of a phrase that begins before it";

// One phrase to ask: `lead`, the words of the text before that it begins
// with, and the text looked up after them, ready for the engine.
struct PhraseCandidate {
  std::vector<std::string> lead;
  Prepared prepared;
};

// Whether a request of `mode` with `options` reads a phrase from the text
// before its word: a lookup in context (not of a text taken whole) that
// was given that text.
bool AsksPhraseBefore(Mode mode, const Options& options);

// The phrases to ask for `text` (the word and the rest of its sentence)
// with `options.before`, the one furthest back first: its last words up to
// kPhraseWordsBefore, none across punctuation, each followed by `text`.
// One the engine cannot take is left out.
std::vector<PhraseCandidate> PhraseCandidates(TextConverter* converter, const Options& options,
                                              const std::string& text);

// Takes `reply`, the finished answer to `candidate`, as the reply to
// `text`, when it is the phrase that begins with the candidate's lead and
// goes on with the word (not one the engine found by passing over the
// word: of the use, of use): its request made `text` again and its readAs
// and conversion said. False, and `reply` left as it was, otherwise.
bool TakePhraseBefore(const PhraseCandidate& candidate, const std::string& text, Reply* reply);

}  // namespace vokadic::text

#endif  // VOKADIC_TEXT_ENGINE_PHRASE_CANDIDATES_H_
