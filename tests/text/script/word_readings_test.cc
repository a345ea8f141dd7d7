// The readings a host tries when the word as it stands finds nothing.
#include "text/script/word_readings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vokadic::text {
namespace {

std::vector<std::string> Texts(std::string_view text) {
  std::vector<std::string> out;
  for (const WordReading& r : OtherReadings(text)) out.push_back(r.text);
  return out;
}

std::vector<std::string> Exacts(std::string_view text) {
  std::vector<std::string> out;
  for (const WordReading& r : OtherReadings(text)) out.push_back(r.exact);
  return out;
}

TEST(OtherReadings, PossessivesAndCompounds) {
  const struct {
    const char* in;
    std::vector<std::string> out;
  } cases[] = {
      {"user's freedom", {"user freedom"}},
      {"the Document's title", {}},  // only the first word is read otherwise
      {"(user's), then", {"(user), then"}},
      // The head alone: "multi-line block" is no "line block".
      // The first part last, when the head finds nothing either.
      {"color-mapped image.", {"colormapped image.", "mapped", "color"}},
      {"non-free.", {"nonfree.", "free.", "non."}},
      {"end-of-line because", {"endofline because", "line", "end"}},
      {"man-db's feature", {"man-db feature", "mandb feature", "db", "man"}},
      {"users' rights", {}},       // the engine drops the apostrophe itself
      {"s's", {}},                 // too short to be a possessive
      {"3-4 places", {}},          // not letters
      {"x86-64 code", {}},
      {"a--b", {}},
      {"a-z range", {}},           // single letters: a range, not a compound
      {"Ctrl-M key", {"CtrlM key", "Ctrl"}},  // no one-letter head
      {"e-mail me", {"email me", "mail"}},
      {"-flag", {}},               // leading punctuation: one part only
      {"word", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Texts(c.in), c.out) << c.in;
}

TEST(OtherReadings, SayWhatWasDone) {
  const std::vector<WordReading> readings = OtherReadings("sub-image's size");
  ASSERT_EQ(readings.size(), 4u);
  EXPECT_EQ(readings[0].why, "the possessive 's left out");
  EXPECT_EQ(readings[2].text, "image");
  EXPECT_NE(readings[2].why.find("possessive"), std::string::npos);
  EXPECT_NE(readings[2].why.find("last part"), std::string::npos);
  EXPECT_EQ(readings[3].text, "sub");
  EXPECT_NE(readings[3].why.find("first part"), std::string::npos);
}

TEST(OtherReadings, TextAsRunningTextWritesIt) {
  const struct {
    const char* in;
    std::vector<std::string> out;
  } cases[] = {
      // Marks and plurals in parentheses; what follows the word stays.
      {"LITE(tm) driver", {"LITE driver"}},
      {"Foo(R), bar", {"Foo, bar"}},
      {"(Widget(TM))", {"(Widget)"}},
      {"file(s) given", {"file given"}},
      {"match(es)", {"match"}},
      {"grep(1)", {}},             // a manual section: the engine takes those off itself
      {"f(x) is", {}},             // no mark
      {"(tm)", {}},                // no word before it
      // Abbreviations: with the final dot a sentence's full stop took,
      // then without any dots.
      {"U.S.", {"US"}},
      {"U.S, then", {"U.S., then", "US, then"}},
      {"u.s.a.", {"usa"}},
      {"Ph.D. thesis", {"PhD thesis"}},
      {"e.g", {"e.g.", "eg"}},
      // Dotted names: the parts before the last, alone, then their own
      // readings.
      {"example.com is", {"example"}},
      {"www.example.com", {"www", "example"}},
      {"non-free.pl script", {"non-free", "nonfree", "free", "non"}},
      {"end.The", {"end"}},
      {"a.out", {}},               // a one-letter part
      {"python3.11", {}},          // not letters
      {"x..y", {}},
      // One reading after another.
      {"LITE(tm)'s", {"LITE's", "LITE"}},
      {"U.S.'s policy", {"U.S. policy", "US policy"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Texts(c.in), c.out) << c.in;
}

TEST(OtherReadings, AnAbbreviationWithoutDotsMustBeAWordOfItsOwn) {
  // "US" found as the pronoun "us" is no answer for U.S.; the other
  // readings take what the engine finds.
  EXPECT_EQ(Exacts("U.S, then"), (std::vector<std::string>{"", "US"}));
  EXPECT_EQ(Exacts("example.com"), (std::vector<std::string>{""}));
  const std::vector<WordReading> readings = OtherReadings("LITE(tm)'s");
  ASSERT_EQ(readings.size(), 2u);
  EXPECT_EQ(readings[0].why, "the \"(tm)\" after it left out");
  EXPECT_EQ(readings[1].why, "the \"(tm)\" after it left out; the possessive 's left out");
}

TEST(SplitFirstWord, PunctuationAroundTheWordAndTheRest) {
  const FirstWord first = SplitFirstWord("(\"God,\" he said)");
  EXPECT_EQ(first.lead, "(\"");
  EXPECT_EQ(first.word, "God");
  EXPECT_EQ(first.trail, ",\"");
  EXPECT_EQ(first.rest, " he said)");
  const FirstWord none = SplitFirstWord("123 abc");
  EXPECT_EQ(none.word, "");
  EXPECT_EQ(none.rest, " abc");
}

}  // namespace
}  // namespace vokadic::text
