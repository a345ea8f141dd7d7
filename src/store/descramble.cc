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

namespace {

// The key repeated over 80 bytes, a multiple of both its 10 bytes and a
// 16-byte vector: whole blocks then XOR without a division per byte, in a
// loop the compiler turns into vector instructions. Attach descrambles both
// resident bodies with it, so its speed is most of the cost of a load.
constexpr int32_t kKeyStreamBytes = 8 * kScrambleKeyLength;

struct KeyStream {
  uint8_t bytes[kKeyStreamBytes];
};

constexpr KeyStream MakeKeyStream() {
  KeyStream stream{};
  for (int32_t i = 0; i < kKeyStreamBytes; ++i)
    stream.bytes[i] = kScrambleKeyBytes[i % kScrambleKeyLength];
  return stream;
}

constexpr KeyStream kKeyStream = MakeKeyStream();

}  // namespace

void Descramble(uint8_t* buffer, int32_t n) {
  int32_t i = 0;
  for (; i + kKeyStreamBytes <= n; i += kKeyStreamBytes) {
    for (int32_t j = 0; j < kKeyStreamBytes; ++j) buffer[i + j] ^= kKeyStream.bytes[j];
  }
  for (; i < n; ++i) buffer[i] ^= kScrambleKey[i % kScrambleKeyLength];
}

void DescrambleCopy(uint8_t* to, const uint8_t* from, int32_t n) {
  int32_t i = 0;
  for (; i + kKeyStreamBytes <= n; i += kKeyStreamBytes) {
    for (int32_t j = 0; j < kKeyStreamBytes; ++j) to[i + j] = from[i + j] ^ kKeyStream.bytes[j];
  }
  for (; i < n; ++i) to[i] = from[i] ^ kScrambleKey[i % kScrambleKeyLength];
}

}  // namespace vokadic
