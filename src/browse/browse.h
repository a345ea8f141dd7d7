// Browsing the sorted word list: fills, neighbours and pages.
#ifndef VOKADIC_BROWSE_BROWSE_H_
#define VOKADIC_BROWSE_BROWSE_H_

#include <cstdint>

namespace vokadic {

// Longest English headword and Chinese word (bytes) that a fill lists.
inline constexpr int32_t kMaxListedWordBytes = 19;
inline constexpr int32_t kMaxListedChineseBytes = 8;

// The browse path of SearchWords (mode != 0). `firstWord` is the
// kQueryBufferBytes first-word buffer, `context` the kContextBufferBytes
// copy of the source. Returns the SearchWords result and records `flags`
// as the previous browse flags.
int32_t Browse(char* firstWord, char* context, char* destination, int32_t size,
               int32_t mode, uint32_t flags);

void FillPrefixList(const char* word);
void FillChinesePrefixList(const char* word);
// Rewrites `word` (at least 30 bytes) to its headword form.
void FillRelatedList(char* word);

}  // namespace vokadic

#endif  // VOKADIC_BROWSE_BROWSE_H_
