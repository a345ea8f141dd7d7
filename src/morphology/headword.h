// Reduction of an English word form to a headword of the word table.
#ifndef VOKADIC_MORPHOLOGY_HEADWORD_H_
#define VOKADIC_MORPHOLOGY_HEADWORD_H_

#include <cstdint>

#include "store/dictionary.h"

namespace vokadic {

// ResolveHeadword reads and rewrites the first kWordWindowBytes of the
// caller's word buffer, which must be at least that long.
inline constexpr int32_t kWordWindowBytes = 30;
// ReduceWord's scratch copy; rules see at most its first 29 characters.
inline constexpr int32_t kWorkCopyBytes = 32;
inline constexpr int32_t kRuleWindowEnd = kWordWindowBytes - 1;
// Rule functions reject strings shorter than this.
inline constexpr int32_t kMinRuleLength = 3;

// 1 for 'A'..'Z' and 'a'..'z', 0 for every other byte.
int32_t IsLetter(uint8_t c);

// The headword index (within its length group) of the form that the word
// buffer holds on return, or -1. Tries the word, without a final '.',
// lower-cased, then ReduceWord.
int32_t ResolveHeadword(const Dictionary& dictionary, char* word);
// The three rule families in turn, each on a fresh work copy; on success
// copies the headword and NUL padding over the first 30 bytes of `word`.
int32_t ReduceWord(const Dictionary& dictionary, char* word);

// The rule functions work on a kWorkCopyBytes work copy in place.
int32_t StripInflection(const Dictionary& dictionary, char* work);
int32_t StripSuffix(const Dictionary& dictionary, char* work);
int32_t StripPrefix(const Dictionary& dictionary, char* work);

}  // namespace vokadic

#endif  // VOKADIC_MORPHOLOGY_HEADWORD_H_
