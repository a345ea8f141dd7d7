// The five index searches: an index within a length group, or -1.
#ifndef VOKADIC_STORE_SEARCH_H_
#define VOKADIC_STORE_SEARCH_H_

#include <cstdint>

#include "store/dictionary.h"

namespace vokadic {

// Exact search of the resident word table, group L = strlen(word).
int32_t FindWord(const Dictionary& dictionary, const char* word);
// First entry of word group L that begins with `prefix` (P <= L).
int32_t FindWordPrefix(const Dictionary& dictionary, const char* prefix,
                       int32_t length);
// Exact search of the resident Chinese table, group of L/2 characters.
int32_t FindChineseWord(const Dictionary& dictionary, const char* word);
// First entry of the Chinese group of byte length L beginning with prefix.
int32_t FindChinesePrefix(const Dictionary& dictionary, const char* prefix,
                          int32_t length);
// Exact search of the on-disk phrase table; -1 also when the table cannot
// be opened or a probed entry does not arrive whole.
int32_t FindPhrase(const Dictionary& dictionary, const char* phrase);

// One length group of a resident table as the searches see it: `count`
// entries of `width` bytes from `start`, cut to the bytes the body holds.
// An index that a search returns is an index into these entries.
struct ResidentEntries {
  const uint8_t* start;
  int32_t width;
  int32_t count;
};
// The group of `length`-byte headwords; false when absent or empty.
bool WordGroupEntries(const Dictionary& dictionary, int32_t length,
                      ResidentEntries* out);
// The group of `length`-byte Chinese words (even, 2..98); false likewise.
bool ChineseGroupEntries(const Dictionary& dictionary, int32_t length,
                         ResidentEntries* out);

}  // namespace vokadic

#endif  // VOKADIC_STORE_SEARCH_H_
