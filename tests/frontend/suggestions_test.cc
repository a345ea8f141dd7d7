// Suggestions for a miss, ranked over the whole headword list.
#include "frontend/suggestions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vokadic::frontend {
namespace {

HeadwordIndex Index() {
  HeadwordIndex index;
  index.Assign({"apple", "Apple", "apply", "applet", "ape", "banana", "bandanna", "cafe",
                "take", "taken", "takeover", "zebra", "外套", "苹果"});
  return index;
}

struct Case {
  const char* name;
  std::string text;
  size_t limit;
  std::vector<std::string> expected;
};

class Ranking : public ::testing::TestWithParam<Case> {};

TEST_P(Ranking, NearestFirst) {
  const Case& c = GetParam();
  EXPECT_EQ(Suggest(Index(), c.text, c.limit), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Suggestions, Ranking,
    ::testing::Values(
        // One substitution from both; their shared prefix ties, key order decides.
        Case{"CapitalisedMiss", "Applz", 3, {"Apple", "apple", "apply"}},
        // An undoubled letter costs less than the dropped one of "ape".
        Case{"DroppedLetter", "aple", 4, {"Apple", "apple", "ape"}},
        // Undoubling beats the inserted d of bandanna.
        Case{"DoubledLetter", "bananna", 5, {"banana", "bandanna"}},
        Case{"SpacesAroundAHit", "  apple  ", 2, {"Apple", "apple"}},
        Case{"PunctuationAround", "\"zebar!\"", 5, {"zebra"}},
        Case{"SwappedNeighboursAreOneEdit", "tkae", 1, {"take"}},
        Case{"CompletionsByLength", "tak", 3, {"take", "taken", "takeover"}},
        Case{"AccentAndFullWidthFolded", "ＣＡＦÉ", 1, {"cafe"}},
        Case{"ChineseTextBeginsWithAWord", "外套很贵", 5, {"外套"}},
        Case{"AtMostTheLimit", "apple", 1, {"Apple"}},
        Case{"NothingNear", "xylophone", 5, {}},
        Case{"OnlyPunctuation", " ?! ", 5, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Suggestions, ASwapComesBeforeASubstitution) {
  HeadwordIndex index;
  index.Assign({"shier", "their", "thief", "tier", "weird", "wield", "receive", "relieve"});
  EXPECT_EQ(Suggest(index, "thier", 2), (std::vector<std::string>{"their", "shier"}));
  EXPECT_EQ(Suggest(index, "wierd", 1), (std::vector<std::string>{"weird"}));
  EXPECT_EQ(Suggest(index, "recieve", 1), (std::vector<std::string>{"receive"}));
}

TEST(EditDistance, CountsEachKindOfEditAndStopsPastTheBound) {
  struct Pair {
    std::u32string a, b;
    size_t bound, expected;
  };
  const Pair pairs[] = {{U"apple", U"apple", 8, 0},       {U"apple", U"aple", 8, 2},
                        {U"aple", U"apple", 8, 2},        {U"apple", U"apxle", 8, 4},
                        {U"apple", U"paple", 8, 3},       {U"apple", U"applez", 8, 4},
                        {U"thier", U"their", 8, 3},       {U"abc", U"ca", 12, 12},
                        {U"kitten", U"sitting", 12, 12},  {U"kitten", U"sitting", 11, 12},
                        {U"a", U"abcdef", 8, 9},          {U"", U"ab", 8, 8},
                        {U"bananna", U"banana", 8, 2},    {U"bananna", U"bandanna", 8, 4},
                        {U"苹果", U"平果", 8, 4}};
  for (const Pair& p : pairs) {
    EXPECT_EQ(WeightedEditDistance(p.a, p.b, p.bound), p.expected)
        << std::string(p.a.begin(), p.a.end()) << " / " << std::string(p.b.begin(), p.b.end());
  }
}

}  // namespace
}  // namespace vokadic::frontend
