#include <cstring>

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

// The key repeated over 80 bytes, a multiple of both its 10 bytes and an
// 8-byte word: whole blocks then XOR a word at a time, without a division
// per byte, at any optimisation level (GCC vectorises the byte loop only
// at -O3, and the builds of scripts/run.sh are -O2). Attach descrambles
// both resident bodies with it, so its speed is much of a host's start.
constexpr int32_t kKeyStreamBytes = 8 * kScrambleKeyLength;
constexpr int32_t kWordBytes = sizeof(uint64_t);
static_assert(kKeyStreamBytes % kWordBytes == 0);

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

// One block of kKeyStreamBytes: `to` = `from` XOR the key stream, a word
// at a time (memcpy: the blocks need no alignment; `to` may be `from`).
inline void XorBlock(uint8_t* to, const uint8_t* from) {
  for (int32_t j = 0; j < kKeyStreamBytes; j += kWordBytes) {
    uint64_t word;
    uint64_t key;
    std::memcpy(&word, from + j, kWordBytes);
    std::memcpy(&key, kKeyStream.bytes + j, kWordBytes);
    word ^= key;
    std::memcpy(to + j, &word, kWordBytes);
  }
}

}  // namespace

void Descramble(uint8_t* buffer, int32_t n) {
  int32_t i = 0;
  for (; i + kKeyStreamBytes <= n; i += kKeyStreamBytes) XorBlock(buffer + i, buffer + i);
  for (; i < n; ++i) buffer[i] ^= kScrambleKey[i % kScrambleKeyLength];
}

void DescrambleFrom(uint8_t* buffer, int32_t n, int32_t position) {
  // Bytewise up to the next whole key-stream block, then blocks as
  // Descramble does.
  int32_t i = 0;
  for (; i < n && (position + i) % kKeyStreamBytes != 0; ++i)
    buffer[i] ^= kScrambleKey[(position + i) % kScrambleKeyLength];
  Descramble(buffer + i, n - i);
}

void DescrambleCopy(uint8_t* to, const uint8_t* from, int32_t n) {
  int32_t i = 0;
  for (; i + kKeyStreamBytes <= n; i += kKeyStreamBytes) XorBlock(to + i, from + i);
  for (; i < n; ++i) to[i] = from[i] ^ kScrambleKey[i % kScrambleKeyLength];
}

}  // namespace vokadic
