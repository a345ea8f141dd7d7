#include "text/suggest/lane_distances.h"

#include <cstdint>

namespace vokadic::text {
namespace {

// The helpers below are always inlined into a function compiled for the
// vector width they are used with, so their by-value vectors never cross
// a call: the ABI note GCC gives for them (at the end of the file) does
// not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

using Lanes16 = uint8_t __attribute__((vector_size(16)));
using Lanes32 = uint8_t __attribute__((vector_size(32)));

#define VOKADIC_INLINE inline __attribute__((always_inline))
template <typename Lanes>
VOKADIC_INLINE Lanes Splat(size_t value) {
  return Lanes{} + static_cast<uint8_t>(value);
}
template <typename Lanes>
VOKADIC_INLINE Lanes Least(Lanes a, Lanes b) {
  return a < b ? a : b;
}
template <typename Lanes>
VOKADIC_INLINE bool AnyAtMost(Lanes values, size_t bound) {
  const auto within = values <= Splat<Lanes>(bound);
  uint64_t words[sizeof(Lanes) / sizeof(uint64_t)];
  __builtin_memcpy(words, &within, sizeof words);
  uint64_t any = 0;
  for (const uint64_t w : words) any |= w;
  return any != 0;
}

// The weighted edits between the ASCII text `a` and each of `count` keys
// (at most one for each lane) of `length` bytes, at `keys[l]`: what
// Distance gives for each when it is at most `bound`, more than `bound`
// otherwise. The whole table is worked out, every lane at once: the band
// saves little when lanes run side by side.
template <typename Lanes>
VOKADIC_INLINE void DistancesInLanes(std::u32string_view a, const char* const* keys, size_t count,
                                     size_t length, size_t bound, uint8_t* costs) {
  const Lanes tooFar = Splat<Lanes>(bound + 1);
  const Lanes edit = Splat<Lanes>(kEditCost), none = Splat<Lanes>(0);
  const size_t m = a.size(), n = length;
  // Column j - 1 of the table: byte j - 1 of every key.
  Lanes column[kMostLaneKeyLength] = {};
  for (size_t j = 0; j < n; ++j) {
    for (size_t l = 0; l < count; ++l) column[j][l] = static_cast<uint8_t>(keys[l][j]);
  }
  // Adding b[j - 1]: cheap where it doubles the byte before it.
  Lanes addCost[kMostLaneKeyLength + 1];
  for (size_t j = 1; j <= n; ++j) {
    addCost[j] = j > 1 ? (column[j - 1] == column[j - 2] ? Splat<Lanes>(kDoublingCost) : edit) : edit;
  }
  Lanes rows[3][kMostLaneKeyLength + 1];
  Lanes* before = rows[0];
  Lanes* previous = rows[1];
  Lanes* current = rows[2];
  previous[0] = none;
  for (size_t j = 1; j <= n; ++j) previous[j] = Least(previous[j - 1] + addCost[j], tooFar);
  bool previousWithin = true;
  for (size_t i = 1; i <= m; ++i) {
    const auto drop = static_cast<uint8_t>(i > 1 && a[i - 1] == a[i - 2] ? kDoublingCost : kEditCost);
    const Lanes letter = Splat<Lanes>(a[i - 1]);
    const Lanes letterBefore = Splat<Lanes>(i > 1 ? a[i - 2] : 0);
    current[0] = Least(previous[0] + drop, tooFar);
    Lanes rowLeast = current[0];
    for (size_t j = 1; j <= n; ++j) {
      const Lanes change = previous[j - 1] + (column[j - 1] == letter ? none : edit);
      Lanes best = Least(Least(previous[j] + drop, current[j - 1] + addCost[j]), change);
      if (i > 1 && j > 1) {
        const auto swapped = (column[j - 2] == letter) & (column[j - 1] == letterBefore);
        best = swapped ? Least(best, before[j - 2] + static_cast<uint8_t>(kSwapCost)) : best;
      }
      current[j] = Least(best, tooFar);
      rowLeast = Least(rowLeast, current[j]);
    }
    // As in Distance: a swap reaches back two rows.
    const bool within = AnyAtMost(rowLeast, bound);
    if (!within && !previousWithin) {
      for (size_t l = 0; l < count; ++l) costs[l] = static_cast<uint8_t>(bound + 1);
      return;
    }
    previousWithin = within;
    Lanes* spent = before;
    before = previous;
    previous = current;
    current = spent;
  }
  for (size_t l = 0; l < count; ++l) costs[l] = previous[n][l];
}

void DistancesIn16(std::u32string_view a, const char* const* keys, size_t count, size_t length,
                   size_t bound, uint8_t* costs) {
  DistancesInLanes<Lanes16>(a, keys, count, length, bound, costs);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void DistancesIn32(std::u32string_view a, const char* const* keys,
                                                   size_t count, size_t length, size_t bound,
                                                   uint8_t* costs) {
  DistancesInLanes<Lanes32>(a, keys, count, length, bound, costs);
}
#endif

}  // namespace

std::vector<LaneDistances> AvailableLaneDistances() {
  std::vector<LaneDistances> ways{{"16 lanes", sizeof(Lanes16), &DistancesIn16}};
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) ways.push_back({"32 lanes (AVX2)", sizeof(Lanes32), &DistancesIn32});
#endif
  static_assert(sizeof(Lanes32) <= kMostLanes);
  return ways;
}

LaneDistances FastestLaneDistances() {
  static const LaneDistances fastest = AvailableLaneDistances().back();
  return fastest;
}

}  // namespace vokadic::text
