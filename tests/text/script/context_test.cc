// Punctuation after the looked-up word is set apart so that the engine's
// phrase search, which needs a space after a phrase, finds the phrase.
#include "text/script/context.h"

#include <gtest/gtest.h>

#include <string>

namespace vokadic::text {
namespace {

constexpr size_t kRoom = 255;

TEST(SeparatePunctuation, AfterTheFirstWordOnly) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"ice cream, please", "ice cream , please"},
      {"of course, he said.", "of course , he said ."},
      {"fall in love.", "fall in love ."},
      {"Take off (your) coat!", "Take off ( your ) coat !"},
      {"cream, please", "cream, please"},          // the looked-up word as it is
      {"(apple) pie", "(apple) pie"},
      {"it's what you're doing", "it's what you're doing"},  // inner apostrophes
      {"a well-known fact", "a well-known fact"},  // inner hyphens
      {"wait -- then go", "wait -- then go"},      // already apart
      {"cream...\"yes\"", "cream...\"yes\""},      // one word: nothing after it
      {"go to 3-4 places", "go to 3-4 places"},
      {"say 'hello' now", "say ' hello ' now"},
      {"word", "word"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SeparatePunctuation(c.in, kRoom), c.out) << c.in;
}

TEST(SeparatePunctuation, FirstWordEndingTheEngineCannotClean) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"below). Then", "below ). Then"},
      {"below).", "below )."},           // the word alone
      {"you\". And", "you \". And"},
      {"value'.", "value '."},
      {"deprecated..", "deprecated. ."},
      {"etc.). More", "etc. ). More"},   // a full stop right after it stays
      {"(below). x", "(below ). x"},
      {"etc. and", "etc. and"},          // the engine takes these itself
      {"U.S.) and", "U.S.) and"},
      {"apple, pie", "apple, pie"},
      {"...", "..."},
  };
  for (const auto& c : cases) EXPECT_EQ(SeparatePunctuation(c.in, kRoom), c.out) << c.in;
  // Set apart only while the result still fits.
  EXPECT_EQ(SeparatePunctuation("below).", 7), "below).");
  EXPECT_EQ(SeparatePunctuation("below).", 8), "below ).");
}

TEST(SeparatePunctuation, ChineseBytesStayWhole) {
  // GB2312 "中文" after punctuation: the pair is never split.
  const std::string source = "word ,\xD6\xD0\xCE\xC4.";
  EXPECT_EQ(SeparatePunctuation(source, kRoom), "word , \xD6\xD0\xCE\xC4 .");
}

TEST(SeparatePunctuation, CutAfterTheLastWholeWordThatFits) {
  EXPECT_EQ(SeparatePunctuation("ice cream, please", 10), "ice cream");
  EXPECT_EQ(SeparatePunctuation("ice cream, please", 18), "ice cream , please");
  EXPECT_EQ(SeparatePunctuation("ice cream, please", 17), "ice cream ,");
  EXPECT_EQ(SeparatePunctuation("icecream", 3), "ice");  // the word alone is the caller's limit
  std::string long_source = "a";
  while (long_source.size() < kRoom - 2) long_source += " b,";
  const std::string out = SeparatePunctuation(long_source, kRoom);
  EXPECT_LE(out.size(), kRoom);
  EXPECT_NE(out.back(), ' ');
}

}  // namespace
}  // namespace vokadic::text
