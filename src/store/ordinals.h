// Table positions to ordinals, and phrase offsets back to positions.
#ifndef VOKADIC_STORE_ORDINALS_H_
#define VOKADIC_STORE_ORDINALS_H_

#include <cstdint>

#include "store/dictionary.h"

namespace vokadic {

// Entries in all shorter length groups plus k, over the resident
// GroupTables. L is the entry's byte length (Chinese: even, 2..98).
int32_t WordOrdinal(const Dictionary& dictionary, int32_t length,
                    int32_t index);
int32_t PhraseOrdinal(const Dictionary& dictionary, int32_t length,
                      int32_t index);
int32_t ChineseOrdinal(const Dictionary& dictionary, int32_t length,
                       int32_t index);

struct PhraseLocation {
  bool found;
  int32_t length;   // the phrase entry's byte length m
  int32_t ordinal;  // its PhraseOrdinal
};

// The length group that holds phrase offset p (body-relative), trying
// m = 1..99; not found when p lies in no non-empty group.
PhraseLocation LocatePhraseOffset(const Dictionary& dictionary,
                                  int32_t phraseOffset);

}  // namespace vokadic

#endif  // VOKADIC_STORE_ORDINALS_H_
