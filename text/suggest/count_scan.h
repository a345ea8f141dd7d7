// The inner loop of the suggestions' letter-count filter: for a batch of
// keys, the letter counts each shares with the text, summed in vector
// registers as wide as the processor has.
#ifndef VOKADIC_TOOLS_FRONTEND_COUNT_SCAN_H_
#define VOKADIC_TOOLS_FRONTEND_COUNT_SCAN_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/headwords/headword_image.h"

namespace vokadic::text {

// Keys summed at once: one batch of the packed counts (headword_image.h).
inline constexpr size_t kScanBatch = kPackedBatchKeys;

// One of the text's letter classes and how often it holds it, at most
// kMostPackedCount (so that the lesser of it and a capped count is exact).
struct TextClass {
  size_t letterClass;
  uint8_t count;
};

// For the kScanBatch keys of one batch of a group (`counts` points at the
// batch's bytes of class 0, `stride` bytes apart a class), the sum over
// the text's `classes` of the lesser of the key's and the text's count,
// into `shared`; returns a mask with bit i set when key i's sum is at
// least `least`.
using SharedCountSums = uint64_t (*)(const uint8_t* counts, size_t stride,
                                     const TextClass* classes, size_t classCount, uint8_t least,
                                     uint8_t* shared);

// The fastest way this processor has.
SharedCountSums FastestSharedCountSums();

// Every way this processor can run, the plainest first (for tests).
struct NamedSums {
  const char* name;
  SharedCountSums sums;
};
std::vector<NamedSums> AvailableSharedCountSums();

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_COUNT_SCAN_H_
