// When the word list is reused and when it is filled again, observed
// through the platform's counts of lists created and entries added.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "browse_dictionary.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "vokadic.h"

namespace vokadic::test {
namespace {

// What the platform list was asked to do since the last Take().
class ListActivity {
 public:
  ListActivity() { Take(); }
  struct Delta {
    uint64_t listsCreated;
    uint64_t entriesAdded;
  };
  Delta Take() {
    const platform::CallCounters now = platform::Counters();
    const Delta delta{now.listsCreated - last_.listsCreated,
                      now.entriesAdded - last_.entriesAdded};
    last_ = now;
    return delta;
  }

 private:
  platform::CallCounters last_{};
};

using ReuseTest = BrowseTest;

TEST_F(ReuseTest, SteppingThroughAFilledListDoesNotFillAgain) {
  ListActivity activity;
  // The first request fills the empty list it finds in place.
  EXPECT_EQ(Browse(B(10), VOKADIC_MODE_NEXT).text, B(11));
  ListActivity::Delta d = activity.Take();
  EXPECT_EQ(d.listsCreated, 0u);
  EXPECT_EQ(d.entriesAdded, static_cast<uint64_t>(kBWords));

  EXPECT_EQ(Browse(B(11), VOKADIC_MODE_NEXT).text, B(12));
  EXPECT_EQ(Browse(B(12), VOKADIC_MODE_PREVIOUS).text, B(11));
  const Answer page = Browse(B(11), 2);
  EXPECT_EQ(page.result, 14);
  EXPECT_EQ(page.text, BLines(9, 13));
  d = activity.Take();
  EXPECT_EQ(d.listsCreated, 0u);
  EXPECT_EQ(d.entriesAdded, 0u);
}

TEST_F(ReuseTest, TranslateRequestDoesNotDisturbBrowsing) {
  Browse(B(10), VOKADIC_MODE_NEXT);
  Call(&SearchWords, B(11), VOKADIC_MODE_TRANSLATE, Flags(VOKADIC_WHOLE_SOURCE));
  ListActivity activity;
  EXPECT_EQ(Browse(B(11), VOKADIC_MODE_NEXT).text, B(12));
  EXPECT_EQ(activity.Take().entriesAdded, 0u);
}

TEST_F(ReuseTest, WrongCallerCodeLeavesBrowseFlagsAlone) {
  Browse(B(10), VOKADIC_MODE_NEXT);
  const uint32_t wrong = (CallerCode() ^ 1u) | VOKADIC_RELATED_PHRASES;
  EXPECT_EQ(Call(&SearchWords, B(11), VOKADIC_MODE_NEXT, wrong).result, 0);
  EXPECT_EQ(gEngine.previousBrowseFlags, Flags());
  ListActivity activity;
  EXPECT_EQ(Browse(B(11), VOKADIC_MODE_NEXT).text, B(12));
  EXPECT_EQ(activity.Take().entriesAdded, 0u);
}

TEST_F(ReuseTest, WordNotInTheListFillsEveryTime) {
  ListActivity activity;
  EXPECT_EQ(Browse("bazz", VOKADIC_MODE_NEXT).text, B(10));
  EXPECT_EQ(Browse("bazz", VOKADIC_MODE_NEXT).text, B(10));
  const ListActivity::Delta d = activity.Take();
  // Two fills, and the place of the missing word found once in each.
  EXPECT_EQ(d.entriesAdded, 2u * (kBWords + 1));
  EXPECT_EQ(d.listsCreated, 1u);
}

TEST_F(ReuseTest, RequestThatFindsNothingStillSetsBrowseFlags) {
  Browse("apple", VOKADIC_MODE_NEXT);
  EXPECT_EQ(Browse("1998", VOKADIC_MODE_NEXT, VOKADIC_RELATED_PHRASES).result, 0);
  EXPECT_EQ(gEngine.previousBrowseFlags, Flags(VOKADIC_RELATED_PHRASES));
  EXPECT_EQ(platform::ListCount(gEngine.wordList), 0);
}

// Bits that change nothing in what the list holds still rebuild it.
class FlagChangeTest : public BrowseTest,
                       public ::testing::WithParamInterface<uint32_t> {};

TEST_P(FlagChangeTest, ChangedBitRebuildsThenSameFlagsReuse) {
  const uint32_t bit = GetParam();
  Browse(B(10), VOKADIC_MODE_NEXT);
  ListActivity activity;

  EXPECT_EQ(Browse(B(11), VOKADIC_MODE_NEXT, bit).text, B(12));
  ListActivity::Delta d = activity.Take();
  EXPECT_EQ(d.listsCreated, 1u);
  EXPECT_EQ(d.entriesAdded, static_cast<uint64_t>(kBWords));

  EXPECT_EQ(Browse(B(12), VOKADIC_MODE_NEXT, bit).text, B(13));
  d = activity.Take();
  EXPECT_EQ(d.listsCreated, 0u);
  EXPECT_EQ(d.entriesAdded, 0u);

  // Going back to the first flags is a change too.
  EXPECT_EQ(Browse(B(13), VOKADIC_MODE_NEXT).text, B(14));
  EXPECT_EQ(activity.Take().listsCreated, 1u);
}

INSTANTIATE_TEST_SUITE_P(Bits, FlagChangeTest,
                         ::testing::Values(1u << 15, VOKADIC_RELATED_PHRASES,
                                           VOKADIC_WHOLE_SOURCE, 1u << 20,
                                           1u << 31),
                         [](const auto& info) {
                           for (int bit = 0; bit < 32; ++bit)
                             if (info.param == (1u << bit))
                               return "Bit" + std::to_string(bit);
                           return std::string("Bits");
                         });

}  // namespace
}  // namespace vokadic::test
