// The suggestions' first sieve: a key is measured only when its letter
// counts (LetterCounts) share enough with the text's for its edit
// distance to be within reach; most keys of a length fail it a batch at a
// time (count_scan.h).
#ifndef VOKADIC_TEXT_SUGGEST_COUNT_FILTER_H_
#define VOKADIC_TEXT_SUGGEST_COUNT_FILTER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/headwords/headword_image.h"
#include "text/suggest/count_scan.h"

namespace vokadic::text {

// The least cost in units of a change to LetterCounts: a substitution
// changes 2 counts for 4 units, an insertion or deletion 1 for 4 (2 when it
// doubles a letter); a swap changes none.
inline constexpr size_t kUnitsPerCount = 2;
// The longest text whose shared counts a byte sums without saturating.
inline constexpr size_t kMostCounted = UINT8_MAX;

// The text's side of the sieve: the classes it holds, and whether the
// sieve holds at all. A text with more of one class than a packed count
// holds, or too long for a byte's sum, is not filtered: the lesser of its
// count and a capped one would understate what they share.
struct CountFilter {
  std::vector<TextClass> classes;
  bool filters = false;
};
CountFilter CountFilterOf(std::u32string_view text);

// The letter counts a key of `length` shares with the text, at least, for
// the key to be within `reach`. A key and a text whose counts are exact
// (the text's at most kMostPackedCount, the key's capped there) differ in
// their counts by length + text length - 2 * shared, where shared is the
// sum over classes of the lesser count; each unit of that difference
// costs kUnitsPerCount.
inline size_t SharedCountsNeeded(size_t length, size_t textLength, size_t reach) {
  const size_t most = reach / kUnitsPerCount;
  const size_t total = length + textLength;
  return total <= most ? 0 : (total - most + 1) / 2;
}

// Calls `pass(k)` for each key k in [from, to) of `group` that shares at
// least `needed()` letter counts with the text's `classes` (`needed` may
// grow as it goes, never shrink). The counts of kScanBatch keys are summed
// at once; most batches hold no key with enough in common.
template <typename Char, typename Needed, typename Pass>
void ScanCounts(const KeyGroup<Char>& group, size_t from, size_t to,
                const std::vector<TextClass>& classes, Needed needed, Pass pass) {
  static const SharedCountSums sums = FastestSharedCountSums();
  if (from >= to) return;
  const size_t stride = PackedRowBytes(group.count);
  // Whole batches, as the counts are packed; the keys outside [from, to)
  // at either end are summed too, not passed.
  for (size_t first = from / kScanBatch * kScanBatch; first < to; first += kScanBatch) {
    uint8_t shared[kScanBatch];
    size_t least = needed();
    uint64_t passing = sums(group.counts + PackedByte(first), stride, classes.data(),
                            classes.size(), static_cast<uint8_t>(least), shared);
    if (from > first) passing &= ~uint64_t{0} << (from - first);
    if (to - first < kScanBatch) passing &= (uint64_t{1} << (to - first)) - 1;
    while (passing != 0) {
      const auto i = static_cast<size_t>(__builtin_ctzll(passing));
      passing &= passing - 1;
      if (shared[i] < least) continue;
      pass(first + i);
      least = needed();
    }
  }
}

}  // namespace vokadic::text

#endif  // VOKADIC_TEXT_SUGGEST_COUNT_FILTER_H_
