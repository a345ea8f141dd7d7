// The suggestions' vector kernels, each way the processor has, against
// plain loops: the letter-count sums of a batch of keys, and the weighted
// edit distances worked out a key in each lane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "text/suggest/count_scan.h"
#include "text/suggest/lane_distances.h"
#include "text/suggest/suggestions.h"
#include "text/test_random.h"

namespace vokadic::text {
namespace {

// Counts packed as the headword index packs them (a nibble each, capped
// at kMostPackedCount), summed by every way, against the sums of the
// counts as they were: for a text's count of at most kMostPackedCount the
// cap loses nothing, even for keys with many more of a class.
TEST(CountSums, EveryWayGivesTheSumsOfTheUncappedCounts) {
  const std::vector<NamedSums> ways = AvailableSharedCountSums();
  ASSERT_FALSE(ways.empty());
  TestRandom next{99};
  constexpr size_t kBatches = 3;
  constexpr size_t kKeys = kBatches * kScanBatch;
  const size_t row = PackedRowBytes(kKeys);
  for (int round = 0; round < 300; ++round) {
    // Counts past the cap now and then.
    std::vector<uint8_t> counts(kLetterClasses * kKeys);
    for (uint8_t& c : counts) c = static_cast<uint8_t>(round % 10 == 0 ? next(40) : next(4));
    std::vector<uint8_t> packed(kLetterClasses * row);
    for (size_t c = 0; c < kLetterClasses; ++c) {
      for (size_t k = 0; k < kKeys; ++k) {
        const auto capped = std::min(counts[c * kKeys + k], kMostPackedCount);
        packed[c * row + PackedByte(k)] |= static_cast<uint8_t>(capped << PackedShift(k));
      }
    }
    std::vector<TextClass> text;
    for (size_t c = 0; c < kLetterClasses; ++c) {
      if (next(3) == 0) {
        text.push_back(TextClass{c, static_cast<uint8_t>(1 + next(round % 10 == 0 ? kMostPackedCount : 3))});
      }
    }
    const auto least = static_cast<uint8_t>(next(round % 2 == 0 ? 8 : 256));
    const size_t batch = next(kBatches);
    uint8_t expected[kScanBatch];
    uint64_t expectedMask = 0;
    for (size_t i = 0; i < kScanBatch; ++i) {
      unsigned sum = 0;
      for (const TextClass& t : text) {
        sum += std::min(counts[t.letterClass * kKeys + batch * kScanBatch + i], t.count);
      }
      expected[i] = static_cast<uint8_t>(std::min(sum, 255u));
      if (expected[i] >= least) expectedMask |= uint64_t{1} << i;
    }
    for (const NamedSums& way : ways) {
      uint8_t shared[kScanBatch];
      const uint64_t mask = way.sums(packed.data() + PackedByte(batch * kScanBatch), row, text.data(),
                                     text.size(), least, shared);
      ASSERT_EQ(mask, expectedMask) << way.name << " round " << round;
      ASSERT_EQ(std::vector<uint8_t>(shared, shared + kScanBatch),
                std::vector<uint8_t>(expected, expected + kScanBatch))
          << way.name << " round " << round;
    }
  }
}

// Within the bound a lane gives the distance itself, beyond it anything
// beyond it: over words of few letters, doubled ones common, every length
// up to the longest a lane takes, full batches and part ones.
TEST(LaneDistances, EachLaneIsTheWeightedEditDistanceWithinTheBound) {
  const std::vector<LaneDistances> ways = AvailableLaneDistances();
  ASSERT_FALSE(ways.empty());
  TestRandom next{4242};
  const std::string alphabet = "aabbeellst";
  const auto word = [&](size_t length) {
    std::string w;
    while (w.size() < length) w += alphabet[next(alphabet.size())];
    return w;
  };
  for (int round = 0; round < 400; ++round) {
    const std::string text = word(round % 37 == 0 ? 0 : 1 + next(10));
    const size_t length = round % 50 == 0 ? kMostLaneKeyLength : next(12);
    const size_t bound = round % 25 == 0 ? kMostLaneBound : next(17);
    for (const LaneDistances& way : ways) {
      const size_t count = round % 3 == 0 ? way.lanes : 1 + next(static_cast<uint32_t>(way.lanes));
      std::vector<std::string> keys;
      std::vector<const char*> pointers;
      for (size_t l = 0; l < count; ++l) {
        // Some keys a slip or two from the text, so that many lanes are in reach.
        std::string key = word(length);
        if (next(2) == 0 && !text.empty()) {
          for (size_t i = 0; i < length; ++i) key[i] = i < text.size() && next(4) != 0 ? text[i] : key[i];
        }
        keys.push_back(key);
      }
      for (const std::string& key : keys) pointers.push_back(key.data());
      uint8_t costs[kMostLanes];
      way.distances(std::u32string(text.begin(), text.end()), pointers.data(), count, length, bound, costs);
      for (size_t l = 0; l < count; ++l) {
        const size_t expected = WeightedEditDistance(std::u32string(text.begin(), text.end()),
                                                     std::u32string(keys[l].begin(), keys[l].end()), bound);
        if (expected <= bound) {
          ASSERT_EQ(costs[l], expected) << way.name << ": " << text << " / " << keys[l];
        } else {
          ASSERT_GT(costs[l], bound) << way.name << ": " << text << " / " << keys[l];
        }
      }
    }
  }
}

}  // namespace
}  // namespace vokadic::text
