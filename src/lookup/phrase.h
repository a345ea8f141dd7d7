// Multi-word phrases, and the related-phrase appendix of a single word.
#ifndef VOKADIC_LOOKUP_PHRASE_H_
#define VOKADIC_LOOKUP_PHRASE_H_

#include <cstdint>

#include "lookup/related_window.h"
#include "store/dictionary.h"

namespace vokadic {

// Most links a related list or appendix examines; the fallback when room
// for them cannot be had.
inline constexpr int32_t kMaxRelatedLinks = 500;
inline constexpr int32_t kFallbackRelatedLinks = 50;

// `query` is a kQueryBufferBytes buffer, rewritten to the last form tried.
int32_t LookupPhrase(const Dictionary& dictionary, char* query, char* output,
                     int32_t size);
// Appends the word's phrases that begin with it after `outputEnd` (the
// NUL of the text so far), within `room` bytes. `word` is rewritten to its
// headword form and must be at least 30 bytes long. With a `window`, only
// the phrases of its page have their glosses, when every line fits.
int32_t AppendRelatedPhrases(const Dictionary& dictionary, char* word,
                             char* outputEnd, int32_t room,
                             RelatedWindow* window = nullptr);

}  // namespace vokadic

#endif  // VOKADIC_LOOKUP_PHRASE_H_
