// Record reads over the pointer, directory, link and text files. Every
// numeric field is 0 unless it was read whole; text reads deliver exactly
// the bytes asked for, those that the file did not hold being NUL.
#ifndef VOKADIC_STORE_RECORDS_H_
#define VOKADIC_STORE_RECORDS_H_

#include <cstdint>

#include "store/dictionary.h"
#include "store/format.h"

namespace vokadic {

// Phrase buffer and gloss buffer sizes of ReadPhraseAt / ReadPhraseGloss.
inline constexpr int32_t kPhraseBufferBytes = 100;
inline constexpr int32_t kGlossBufferBytes = 200;
// Longest gloss that ReadPhraseGloss keeps, so its buffer stays terminated.
inline constexpr int32_t kMaxGlossRead = 196;

PointerRecord ReadWordPointer(const Dictionary& dictionary, int32_t ordinal);
DirectoryRecord ReadWordDirectory(const Dictionary& dictionary,
                                  uint32_t directoryOffset);
// Reads `n` links following the word's DirectoryRecord into `links`.
// Returns how many arrived whole; callers use only those (the rest are
// zeroed, but phrase offset 0 is a real phrase, so they must not be used).
int32_t ReadPhraseLinks(const Dictionary& dictionary, uint32_t directoryOffset,
                        int32_t n, PhraseLink* links);
void ReadWordText(const Dictionary& dictionary, uint32_t textOffset,
                  int32_t length, char* destination);

uint32_t ReadPhrasePointer(const Dictionary& dictionary, int32_t ordinal);
DirectoryRecord ReadPhraseDirectory(const Dictionary& dictionary,
                                    uint32_t directoryOffset);
void ReadPhraseText(const Dictionary& dictionary, uint32_t textOffset,
                    int32_t length, char* destination);

uint32_t ReadChinesePointer(const Dictionary& dictionary, int32_t ordinal);
DirectoryRecord ReadChineseDirectory(const Dictionary& dictionary,
                                     uint32_t directoryOffset);
void ReadChineseText(const Dictionary& dictionary, uint32_t textOffset,
                     int32_t length, char* destination);

// Fills `phrase` (kPhraseBufferBytes) with the phrase entry at phrase
// offset p; empty when p lies in no length group (no file is opened).
void ReadPhraseAt(const Dictionary& dictionary, int32_t phraseOffset,
                  char* phrase);
// As ReadPhraseAt, and fills `gloss` (kGlossBufferBytes) with the first
// kMaxGlossRead bytes of the phrase's gloss.
void ReadPhraseGloss(const Dictionary& dictionary, int32_t phraseOffset,
                     char* phrase, char* gloss);

}  // namespace vokadic

#endif  // VOKADIC_STORE_RECORDS_H_
