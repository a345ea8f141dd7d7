// The suggestions' vector kernels, each way the processor has, against
// plain loops: the letter-count sums of a batch of keys, and the weighted
// edit distances worked out a key in each lane.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "text/suggest/count_scan.h"
#include "text/suggest/lane_distances.h"
#include "text/suggest/suggestions.h"
#include "text/test_random.h"

namespace vokadic::frontend {
namespace {

TEST(CountSums, EveryWayAgreesWithThePlainOne) {
  const std::vector<NamedSums> ways = AvailableSharedCountSums();
  ASSERT_FALSE(ways.empty());
  TestRandom next{99};
  constexpr size_t kStride = 100;  // keys in the made-up group
  std::vector<uint8_t> counts(kLetterClasses * kStride + kCountPadding);
  for (int round = 0; round < 300; ++round) {
    // Counts up to the saturation of a byte now and then.
    for (uint8_t& c : counts) c = static_cast<uint8_t>(round % 10 == 0 ? next(256) : next(4));
    std::vector<TextClass> text;
    for (size_t c = 0; c < kLetterClasses; ++c) {
      if (next(3) == 0) text.push_back(TextClass{c, static_cast<uint8_t>(1 + next(round % 10 == 0 ? 255 : 3))});
    }
    const auto least = static_cast<uint8_t>(next(round % 2 == 0 ? 8 : 256));
    const size_t key = next(kStride);
    uint8_t expected[kScanBatch];
    const uint64_t expectedMask = ways.front().sums(counts.data() + key, kStride, text.data(),
                                                    text.size(), least, expected);
    for (const NamedSums& way : ways) {
      uint8_t shared[kScanBatch];
      const uint64_t mask = way.sums(counts.data() + key, kStride, text.data(), text.size(), least, shared);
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
}  // namespace vokadic::frontend
