#include "store/format.h"
#include "store/settings.h"

namespace vokadic {

const uint8_t kScrambleKey[kScrambleKeyLength] = {
    kScrambleKeyBytes[0], kScrambleKeyBytes[1], kScrambleKeyBytes[2],
    kScrambleKeyBytes[3], kScrambleKeyBytes[4], kScrambleKeyBytes[5],
    kScrambleKeyBytes[6], kScrambleKeyBytes[7], kScrambleKeyBytes[8],
    kScrambleKeyBytes[9]};
static_assert(sizeof(kScrambleKeyBytes) == kScrambleKeyLength);

const char* const kDataFileNames[kDataFileCount] = {
    kWordTableFile,       kPhraseTableFile,      kChineseTableFile,
    kWordPointerFile,     kWordDirectoryFile,    kWordTextFile,
    kPhrasePointerFile,   kPhraseDirectoryFile,  kPhraseTextFile,
    kChinesePointerFile,  kChineseDirectoryFile, kChineseTextFile};

void Descramble(uint8_t* buffer, int32_t n) {
  for (int32_t i = 0; i < n; ++i) buffer[i] ^= kScrambleKey[i % kScrambleKeyLength];
}

}  // namespace vokadic
