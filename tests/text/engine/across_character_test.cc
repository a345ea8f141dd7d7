// Browsing on past the words of one Chinese first character.
#include "text/engine/across_character.h"

#include <gtest/gtest.h>

#include <string>

namespace vokadic::text {
namespace {

struct Case {
  const char* name;
  std::string word;
  bool after;
  std::string expected;
};

class AcrossCharacter : public ::testing::TestWithParam<Case> {};

TEST_P(AcrossCharacter, GoesToTheNearestCharacterInGb2312Order) {
  // In GB2312: 大 B4F3 < 家 BCD2 < 人 C8CB < 中 D6D0; in UTF-8 the order
  // is 中 < 人 < 大 < 家, so the wrong order shows.
  HeadwordIndex index;
  index.Assign({"中", "中国", "中学", "人", "人民", "大学", "大", "家庭", "家", "apple"});
  const Case& c = GetParam();
  EXPECT_EQ(AcrossFirstCharacter(index, c.word, c.after), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Words, AcrossCharacter,
    ::testing::Values(
        // The first of the next character's words: the character alone
        // comes before the words it begins.
        Case{"NextFirstWord", "大学", true, "家"},
        Case{"NextFromAWordNotHeld", "人们", true, "中"},
        // The last of the one before: 大学 sorts after 大.
        Case{"PreviousLastWord", "家", false, "大学"},
        Case{"PreviousSkipsNothing", "中国", false, "人民"},
        Case{"NothingAfterTheLast", "中学", true, ""},
        Case{"NothingBeforeTheFirst", "大", false, ""},
        Case{"EnglishIsNotAcross", "apple", true, ""},
        Case{"Empty", "", true, ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vokadic::text
