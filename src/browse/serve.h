// The steps of the browse path that read the filled word list.
#ifndef VOKADIC_BROWSE_SERVE_H_
#define VOKADIC_BROWSE_SERVE_H_

#include <cstdint>

#include "browse/word_list.h"
#include "store/dictionary.h"

namespace vokadic {

// The index that `word` would take in the word list: it is added and
// deleted again. Negative when the add fails.
int32_t PlaceInList(WordListState& list, const char* word);

// A page of half-width `halfWidth` around `index` (the word's entry, or
// -1 when `firstWord` is not in the list) into the destination; returns
// the window's end. `firstWord` serves as the buffer for each entry.
int32_t ServePage(WordListState& list, char* firstWord, int32_t index,
                  int32_t count, int32_t halfWidth, char* destination,
                  int32_t size);

// The entry before (mode -1) or after `index` (-1: `firstWord`'s place),
// returned as text or, with the translate-neighbour flag, translated.
int32_t ServeNeighbour(const Dictionary& dictionary, WordListState& list,
                       char* firstWord, char* context, int32_t index,
                       int32_t count, int32_t mode, uint32_t flags,
                       char* destination, int32_t size);

}  // namespace vokadic

#endif  // VOKADIC_BROWSE_SERVE_H_
