// Words as running text writes them: signs, line-end hyphens, dotted
// words. (The readings made of them are in word_readings_test.cc.)
#include "text/script/written_readings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vokadic::text {
namespace {

TEST(WithoutSigns, TrademarkAndCopyrightSignsLeftOut) {
  const struct {
    const char* in;
    const char* out;
    const char* why;
  } cases[] = {
      {"word\u2122", "word", "the \u2122 sign left out"},
      {"Java\u2122 technology", "Java technology", "the \u2122 sign left out"},
      {"Foo\u00AE and Bar\u00AE", "Foo and Bar", "the \u00AE sign left out"},
      {"\u00A9 2024 Foo\u2122\u2120", " 2024 Foo", "the \u00A9, \u2122 and \u2120 signs left out"},
      {"Foo\u00AE\u2122", "Foo", "the \u00AE and \u2122 signs left out"},
  };
  for (const auto& c : cases) {
    std::string out, why;
    ASSERT_TRUE(WithoutSigns(c.in, &out, &why)) << c.in;
    EXPECT_EQ(out, c.out) << c.in;
    EXPECT_EQ(why, c.why) << c.in;
  }
  std::string out = "untouched", why;
  // Other characters beyond ASCII, and the bytes of other characters
  // that begin as a sign's do (U+2123), stay.
  EXPECT_FALSE(WithoutSigns("caf\u00E9 \u2123 \u4EBA", &out, &why));
  EXPECT_EQ(out, "untouched");
}

TEST(WithoutMarkTail, SaysWhichMark) {
  WordReading reading;
  ASSERT_TRUE(WithoutMarkTail("LITE(tm)", &reading));
  EXPECT_EQ(reading.text, "LITE");
  EXPECT_EQ(reading.why, "the \"(tm)\" after it left out");
  EXPECT_TRUE(reading.exact.empty());
  EXPECT_FALSE(WithoutMarkTail("LITE (tm)", &reading));  // not the word's: a word of its own
  EXPECT_FALSE(WithoutMarkTail("f(tmx)", &reading));
  EXPECT_FALSE(WithoutMarkTail("f(s)x", &reading));      // inside a word
}

TEST(DottedParts, LettersWithInnerHyphensBetweenDots) {
  using Parts = std::vector<std::string_view>;
  EXPECT_EQ(DottedParts("non-free.pl"), (Parts{"non-free", "pl"}));
  EXPECT_EQ(DottedParts("U.S"), (Parts{"U", "S"}));
  EXPECT_EQ(DottedParts("word"), Parts{});
  EXPECT_EQ(DottedParts("a..b"), Parts{});
  EXPECT_EQ(DottedParts("v1.2"), Parts{});
  EXPECT_EQ(DottedParts("-x.y"), Parts{});
  EXPECT_TRUE(IsAbbreviation({"U", "S", "A"}));
  EXPECT_TRUE(IsAbbreviation({"Ph", "D"}));
  EXPECT_FALSE(IsAbbreviation({"example", "com"}));
  EXPECT_FALSE(IsAbbreviation({"US"}));       // one part: no dot inside
  EXPECT_FALSE(IsAbbreviation({"a-b", "c"})); // a hyphen is no abbreviation's
}

TEST(LineEndJoins, AWordBrokenAtTheLineEnd) {
  const std::vector<WordReading> joins = LineEndJoins("com- bining characters.");
  ASSERT_EQ(joins.size(), 2u);
  EXPECT_EQ(joins[0].text, "combining characters.");
  EXPECT_EQ(joins[0].exact, "combining");
  EXPECT_EQ(joins[1].text, "com-bining characters.");
  EXPECT_EQ(joins[1].exact, "com-bining");
  EXPECT_EQ(LineEndJoins("(self-  contained).")[1].text, "(self-contained).");
  EXPECT_EQ(LineEndJoins("man- uals.")[0].text, "manuals.");
  EXPECT_EQ(LineEndJoins("man- uals.")[0].exact, "manuals");
  // Not a broken word: the next one begins in capitals or is no word, the
  // hyphen stands apart or is doubled, or nothing follows.
  for (const char* text : {"pre- Raphaelite", "x- 3", "a - b", "a-- b", "com-", "com- ", "-- b",
                           "com-, bining"}) {
    EXPECT_TRUE(LineEndJoins(text).empty()) << text;
  }
}

}  // namespace
}  // namespace vokadic::text
