// The fills where they meet limits and failures: the link limit of the
// phrase fill and its fallback, links that do not arrive whole, a heap
// that refuses the batch room, and tables that are not there.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "browse_dictionary.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "store/format.h"
#include "vokadic.h"

namespace vokadic::test {
namespace {

// A page of every entry in the list: its result is the entry count.
constexpr int32_t kWholeList = INT_MAX;
constexpr int32_t kRoomForAll = 1 << 16;

using FillTest = BrowseTest;

// The phrase fill of "run" (600 links) as the heap grants or refuses its
// allocations: first the link room, then the batch room.
struct LinkRoomCase {
  const char* name;
  uint32_t grantedFirst;
  uint32_t refused;
  int32_t listed;  // run p000 .. run p(listed - 1)
};

const LinkRoomCase kLinkRoomCases[] = {
    {"First500Links", 0, 0, 500},
    {"Fallback50LinksWhenRoomIsShort", 0, 1, 50},
    {"NothingWithoutAnyRoom", 0, 2, 0},
    {"AllLinksWithoutBatchRoom", 1, UINT32_MAX, 500},
};

class LinkRoomTest : public BrowseTest,
                     public ::testing::WithParamInterface<LinkRoomCase> {};

TEST_P(LinkRoomTest, ListsTheLinksThatItHadRoomFor) {
  const LinkRoomCase& c = GetParam();
  platform::InjectHeapFailures(c.grantedFirst, c.refused);
  const Answer answer =
      Browse(RunPhrase(0), kWholeList, VOKADIC_PHRASE_LIST, kRoomForAll);
  EXPECT_EQ(answer.result, c.listed);
  std::string expected;
  for (int32_t i = 0; i < c.listed; ++i) expected += RunPhrase(i) + "\r\n";
  EXPECT_EQ(answer.text, expected);
}

INSTANTIATE_TEST_SUITE_P(Heap, LinkRoomTest, ::testing::ValuesIn(kLinkRoomCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(FillTest, FallbackForAWordOfFewLinksListsThemAll) {
  platform::InjectHeapFailures(0, 1);
  const Answer answer = Browse("take off", kWholeList, VOKADIC_PHRASE_LIST);
  EXPECT_EQ(answer.result, 5);
  EXPECT_EQ(answer.text, Lines({"take care of", "take in", "take off", "take up",
                                "takeaway food"}));
}

// Without room for a batch, every entry is added on its own: the same list.
TEST_F(FillTest, RefusedBatchRoomStillFillsTheWholeList) {
  platform::InjectHeapFailures(0, UINT32_MAX);
  const Answer words = Browse(B(50), kWholeList, 0, kRoomForAll);
  EXPECT_EQ(words.result, kBWords);
  EXPECT_EQ(words.text, BLines(0, kBWords - 1));
}

TEST_F(FillTest, PhraseListIsFilledAgainForEveryPhrase) {
  const platform::CallCounters before = platform::Counters();
  Browse("take off", VOKADIC_MODE_NEXT, VOKADIC_PHRASE_LIST);
  EXPECT_EQ(Browse("take up", VOKADIC_MODE_NEXT, VOKADIC_PHRASE_LIST).text,
            "takeaway food");
  // The first word (take) is never a phrase of the list.
  EXPECT_EQ(platform::Counters().entriesAdded - before.entriesAdded, 10u);
}

// The last link of the last word is cut off by the end of the file; read
// as a zeroed record it would name phrase offset 0, "take in".
TEST(FillCutOffTest, LinksThatDidNotArriveWholeAreNotUsed) {
  TempDir dir;
  WriteFixture(TakeOnlyDictionary(), dir.path());
  const std::string path = dir.File(kWordDirectoryFile);
  const std::string whole = ReadFileBytes(path);
  ASSERT_GT(whole.size(), 4u);
  {
    AttachedEngine engine(dir.path());
    EXPECT_EQ(Call(&SearchWords, "take off", kWholeList, Flags(VOKADIC_PHRASE_LIST)).result,
              5);
  }
  WriteFileBytes(path, whole.substr(0, whole.size() - 4));
  AttachedEngine engine(dir.path());
  const Answer answer =
      Call(&SearchWords, "take off", kWholeList, Flags(VOKADIC_PHRASE_LIST));
  EXPECT_EQ(answer.result, 4);
  EXPECT_EQ(answer.text,
            Lines({"take care of", "take off", "take up", "takeaway food"}));
}

TEST(FillMissingTablesTest, NothingIsListedFromAnEmptyFolder) {
  TempDir dir;
  AttachedEngine engine(dir.path());
  for (const std::string& source : {std::string("apple"), kZhongGuo}) {
    EXPECT_EQ(Call(&SearchWords, source, 2, Flags()).result, 0) << source;
    EXPECT_EQ(Call(&SearchWords, source, VOKADIC_MODE_NEXT, Flags()).result, 0);
  }
  EXPECT_EQ(Call(&SearchWords, "take off", 2, Flags(VOKADIC_PHRASE_LIST)).result, 0);
}

}  // namespace
}  // namespace vokadic::test
