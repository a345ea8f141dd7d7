// Browsing the sorted word list: fills, neighbours and pages.
//
// Choices where callers could expect more than one answer:
//  - A destination too small for a neighbour's text gets nothing: the
//    request answers 0 with an empty destination, as if there were no
//    neighbour. The text is never cut, so no half of a double-byte
//    character can reach the host.
//  - An English browse query without letters (empty once cleaned) fills
//    nothing: its empty prefix would list every short headword, so the
//    request answers as for a letter that begins no headword.
#ifndef VOKADIC_BROWSE_BROWSE_H_
#define VOKADIC_BROWSE_BROWSE_H_

#include <cstdint>

#include "browse/word_list.h"
#include "store/dictionary.h"

namespace vokadic {

// Longest English headword and Chinese word (bytes) that a fill lists.
inline constexpr int32_t kMaxListedWordBytes = 19;
inline constexpr int32_t kMaxListedChineseBytes = 8;

// The browse path of SearchWords (mode != 0). `firstWord` is the
// kQueryBufferBytes first-word buffer, `context` the kContextBufferBytes
// copy of the source. Reuses the word list when the word is in it and
// `flags` equal the previous browse flags, else fills it anew; then serves
// a page (mode >= 2, half-width mode) or a neighbour (mode -1 previous,
// any other mode below 2 next). Returns the SearchWords result and
// records `flags` as the previous browse flags.
int32_t Browse(const Dictionary& dictionary, WordListState& list,
               char* firstWord, char* context, char* destination, int32_t size,
               int32_t mode, uint32_t flags);

// Add to the word list: the headwords of 1..19 bytes that begin with the
// word's first byte (exactly that byte, so 'A' lists only capitals).
void FillPrefixList(const Dictionary& dictionary, WordListState& list,
                    const char* word);
// The Chinese words of one to four characters that begin with the word's
// first character; nothing for a word shorter than two bytes.
void FillChinesePrefixList(const Dictionary& dictionary, WordListState& list,
                           const char* word);
// The phrases linked to the word's headword that begin with it, from the
// first 500 links. Rewrites `word` (at least 30 bytes) to its headword form.
void FillRelatedList(const Dictionary& dictionary, WordListState& list,
                     char* word);
// Cleans a browse query (in the first-word buffer) and fills the word list
// with the English or Chinese words that share its first letter.
void FillWordList(const Dictionary& dictionary, WordListState& list,
                  char* word);

}  // namespace vokadic

#endif  // VOKADIC_BROWSE_BROWSE_H_
