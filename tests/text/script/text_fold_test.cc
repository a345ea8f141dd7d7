// The forms of a word people type that should find the same headword.
#include "text/script/text_fold.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>

namespace vokadic::text {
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

// ASCII is folded from tables of its own, so that ASCII text never loads
// ICU: they must say what ICU does, alone and beside other characters.
TEST(FoldKey, AsciiFoldsAsIcuDoes) {
  for (char32_t c = 1; c < 0x80; ++c) {
    const bool around = u_isspace(static_cast<UChar32>(c)) || u_ispunct(static_cast<UChar32>(c));
    const std::string one(1, static_cast<char>(c));
    const std::string lower(1, static_cast<char>(u_tolower(static_cast<UChar32>(c))));
    EXPECT_EQ(FoldKey(one + "a" + one), around ? "a" : lower + "a" + lower) << int(c);
    EXPECT_EQ(FoldKey(one + "é" + one), around ? "e" : lower + "e" + lower) << int(c);
    EXPECT_EQ(LowerCase(c), static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)))) << int(c);
  }
}

TEST(CodePoints, InvalidBytesCountAsOneCharacterEach) {
  EXPECT_EQ(CodePoints("a\xFF" "苹"), (std::u32string{U'a', 0xFFFD, U'苹'}));
  EXPECT_EQ(ToUtf8(CodePoints("苹果 apple")), "苹果 apple");
}

}  // namespace
}  // namespace vokadic::text
