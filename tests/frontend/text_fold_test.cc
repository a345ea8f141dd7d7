// The forms of a word people type that should find the same headword.
#include "frontend/text_fold.h"

#include <gtest/gtest.h>

namespace vokadic::frontend {
namespace {

TEST(FoldLatin, FullWidthAndAccentsOnlyChineseUntouched) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"café", "cafe"},       {"ａｐｐｌｅ", "apple"},   {"Ｃａｆé", "Cafe"},
               {"naïve résumé", "naive resume"}, {"苹果", "苹果"}, {"ｔａｋｅ　ｏｆｆ", "take off"},
               {"plain", "plain"},      {"Ångström", "Angstrom"}, {"ﬁ", "ﬁ"}};
  for (const auto& c : cases) EXPECT_EQ(FoldLatin(c.in), c.out) << c.in;
}

TEST(FoldKey, CaseAndWhatStandsAroundTheWord) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"  Apple  ", "apple"},     {"\"Take off,\"", "take off"}, {"C++", "c++"},
               {"（苹果）", "苹果"},        {"ＡＰＰＬＥ。", "apple"},      {"...", ""},
               {"o'clock", "o'clock"},    {"\tCAFÉ\n", "cafe"},
               // Han and ASCII only, folded without the Unicode tables.
               {"'苹果'", "苹果"},          {"苹果TV!", "苹果tv"},        {" 㐀A ", "㐀a"},
               {"苹果，", "苹果"},          {"Ｘ光", "x光"}};
  for (const auto& c : cases) EXPECT_EQ(FoldKey(c.in), c.out) << c.in;
}

TEST(CodePoints, InvalidBytesCountAsOneCharacterEach) {
  EXPECT_EQ(CodePoints("a\xFF" "苹"), (std::u32string{U'a', 0xFFFD, U'苹'}));
  EXPECT_EQ(ToUtf8(CodePoints("苹果 apple")), "苹果 apple");
}

}  // namespace
}  // namespace vokadic::frontend
