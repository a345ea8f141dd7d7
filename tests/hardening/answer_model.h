// The size rules of the answers, written out on their own: given the pieces
// of an answer, what a destination of `size` bytes receives and what the
// call returns. The size sweep holds the engine to these for every size.
#ifndef VOKADIC_TESTS_HARDENING_ANSWER_MODEL_H_
#define VOKADIC_TESTS_HARDENING_ANSWER_MODEL_H_

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vokadic::test {

struct Expected {
  int32_t result;
  std::string text;
};

// What a request answers in a destination of `size` bytes.
using AnswerModel = std::function<Expected(int32_t size)>;

// A phrase with its gloss as stored.
using PhraseGloss = std::pair<std::string, std::string>;

// Found nothing: result 0, no text.
AnswerModel Nothing();

// The English word answer: the label line ("单词: ", headword, CR LF) when
// it is shorter than the size, then the entry text when what is written
// plus the text is shorter than the size. Result 1 for a non-empty text.
AnswerModel WordAnswer(const std::string& headword, const std::string& text);

// A phrase detected in the word's sentence: "词组: ", the phrase, CR LF, the
// gloss (its first 196 bytes) and CR LF when all of it is shorter than the
// size; otherwise the word answer `otherwise`.
AnswerModel PhraseInContext(const PhraseGloss& phrase, AnswerModel otherwise);

// The phrase lookup: the whole answer (gloss not cut) when it is shorter
// than the size, else nothing (result 0).
AnswerModel PhraseLookup(const PhraseGloss& phrase);

// `answer`, then the related phrases appendix when the answer's result is
// not 0 and its length + 36 is below the size: in the room left, the
// heading comes with the first line that fits together with it, and each
// line (phrase, TAB, gloss cut to 196, CR LF) that fits in what is left.
AnswerModel WithRelated(AnswerModel answer, std::vector<PhraseGloss> lines);

// A Chinese entry: like the word answer, but both pieces must also leave
// the last 10 bytes of the destination free.
AnswerModel ChineseEntry(const std::string& word, const std::string& text);

// Chinese windows: the first of `tries` that writes something.
AnswerModel FirstWritten(std::vector<AnswerModel> tries);

// A page: each entry with CR LF if it fits in what is left (a later,
// shorter entry may), and the window's end as the result, whatever the size.
AnswerModel Page(std::vector<std::string> entries, int32_t end);

// A neighbour's text: whole, with result 1, when it fits with its NUL;
// else nothing.
AnswerModel Neighbour(const std::string& text);

}  // namespace vokadic::test

#endif  // VOKADIC_TESTS_HARDENING_ANSWER_MODEL_H_
