// Rewrites a sentence token by token to headword forms.
#ifndef VOKADIC_MORPHOLOGY_NORMALIZE_H_
#define VOKADIC_MORPHOLOGY_NORMALIZE_H_

#include <cstddef>
#include <cstdint>

#include "store/dictionary.h"

namespace vokadic {

// Longest token; longer runs of non-space bytes are cut into such tokens.
inline constexpr int32_t kMaxTokenBytes = 28;
inline constexpr int32_t kTokenBufferBytes = 40;
inline constexpr int32_t kNormalizedBufferBytes = 1024;

// Rewrites `text` (a buffer of `capacity` bytes) in place, each token in
// the form ResolveHeadword gives it with its first byte as typed, single
// spaces between tokens, and moves `cursor` to the start of the token that
// held it. Output that would not fit the buffer is cut at a token, never
// past the buffer.
void NormalizeSentence(const Dictionary& dictionary, char* text,
                       size_t capacity, int32_t* cursor);

}  // namespace vokadic

#endif  // VOKADIC_MORPHOLOGY_NORMALIZE_H_
