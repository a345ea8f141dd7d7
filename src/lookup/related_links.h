// The links that the related lists of a word are drawn from.
#ifndef VOKADIC_LOOKUP_RELATED_LINKS_H_
#define VOKADIC_LOOKUP_RELATED_LINKS_H_

#include <cstdint>

#include "store/dictionary.h"
#include "store/format.h"

namespace vokadic {

// Reads the word's first links, at most kMaxRelatedLinks, or only the
// first kFallbackRelatedLinks when the heap cannot give room for more.
// Returns the array, to be released with platform::HeapRelease, and sets
// `*count` to the links that arrived whole; nullptr (and 0) when the word
// has no links or no room can be had.
PhraseLink* ReadRelatedLinks(const Dictionary& dictionary,
                             const PointerRecord& pointer, int32_t* count);

}  // namespace vokadic

#endif  // VOKADIC_LOOKUP_RELATED_LINKS_H_
