// Weighted edit distances (WeightedEditDistance) between one ASCII word
// and many keys of one length at once, a key in each byte lane of a
// vector: the suggestions measure the keys their filter lets through this
// way.
#ifndef VOKADIC_TOOLS_FRONTEND_LANE_DISTANCES_H_
#define VOKADIC_TOOLS_FRONTEND_LANE_DISTANCES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/suggest/edit_costs.h"

namespace vokadic::text {

// The most lanes any way has, the longest key it takes and the greatest
// bound (costs are bytes: the bound and a step past it must fit).
inline constexpr size_t kMostLanes = 32;
inline constexpr size_t kMostLaneKeyLength = 48;
inline constexpr size_t kMostLaneBound = UINT8_MAX - kEditCost - 1;

// Sets costs[l], for each of `count` keys (at most `lanes`) of `length`
// bytes at keys[l], to the weighted edits between the ASCII text `a` and
// the key when they are at most `bound`, to something more than `bound`
// otherwise. REQUIRES: length <= kMostLaneKeyLength, bound <= kMostLaneBound.
using LaneDistanceFunction = void (*)(std::u32string_view a, const char* const* keys,
                                      size_t count, size_t length, size_t bound, uint8_t* costs);

struct LaneDistances {
  const char* name;
  size_t lanes;
  LaneDistanceFunction distances;
};

// The widest way this processor has.
LaneDistances FastestLaneDistances();
// Every way it has (for tests).
std::vector<LaneDistances> AvailableLaneDistances();

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_LANE_DISTANCES_H_
