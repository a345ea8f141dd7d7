// The fallback for a miss with no headword a few edits away.
#include "text/suggest/shared_beginning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vokadic::text {
namespace {

struct Case {
  const char* name;
  std::string text;
  size_t limit;
  std::vector<std::string> expected;
};

class LongestBeginning : public ::testing::TestWithParam<Case> {};

TEST_P(LongestBeginning, SharedByTheNearestKeys) {
  HeadwordIndex index;
  index.Assign({"xylem", "Xylophone", "xyy", "xenon", "zebra", "zeal", "中国", "中国人", "中学",
                "中国人民解放军", "中华人民共和国", "中华民族"});
  const Case& c = GetParam();
  EXPECT_EQ(SharingLongestBeginning(index, c.text, c.limit), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Misses, LongestBeginning,
    ::testing::Values(
        // Nothing begins "xyz": those that begin "xy", in key order, case folded.
        Case{"LongestThatAnyShare", "Xyzzyq", 5, {"xylem", "Xylophone", "xyy"}},
        Case{"AtMostTheLimit", "xyzzyq", 2, {"xylem", "Xylophone"}},
        // "xylo" is shared by one key only; the shorter "xy" is not reached.
        Case{"TheLongerShareWins", "xylograph", 5, {"Xylophone"}},
        Case{"PunctuationAroundIgnored", "  (zebu)  ", 5, {"zebra"}},
        // One letter in common says nothing.
        Case{"OneLetterIsNotEnough", "xanadu", 5, {}},
        Case{"TooShortToShare", "xy", 5, {}},
        // Not the seven characters of a word that no lookup finds.
        Case{"ChineseByCharacters", "中国话", 5, {"中国", "中国人"}},
        // The limit counts only those a lookup finds.
        Case{"ChineseLimitAfterTheLongWords", "中华料理", 1, {"中华民族"}},
        Case{"Nothing", "", 5, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vokadic::text
