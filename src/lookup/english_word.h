// One English word in its sentence: the phrase it stands in, or its entry.
#ifndef VOKADIC_LOOKUP_ENGLISH_WORD_H_
#define VOKADIC_LOOKUP_ENGLISH_WORD_H_

#include <cstdint>

#include "store/dictionary.h"

namespace vokadic {

// `word` is a writable buffer of at least 30 bytes, left holding the
// headword form; `context` a kContextBufferBytes buffer, left holding the
// context as last rewritten. Returns 1 when `output` holds an answer.
int32_t LookupEnglishWord(const Dictionary& dictionary, char* word,
                          char* context, int32_t cursor, char* output,
                          int32_t size);
// 1 when `phrase` stands in `context` near `cursor` at word boundaries.
int32_t MatchPhraseInContext(const char* phrase, const char* context,
                             int32_t cursor);

}  // namespace vokadic

#endif  // VOKADIC_LOOKUP_ENGLISH_WORD_H_
