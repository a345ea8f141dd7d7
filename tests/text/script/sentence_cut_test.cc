// Where a sentence too long for the engine is cut.
#include "text/script/sentence_cut.h"

#include <gtest/gtest.h>

#include <string>

namespace vokadic::text {
namespace {

TEST(Gb2312Length, OneByteForAsciiTwoForAnyOther) {
  EXPECT_EQ(Gb2312Length(""), 0u);
  EXPECT_EQ(Gb2312Length("take off"), 8u);
  EXPECT_EQ(Gb2312Length("\xE4\xBA\xBA\xE6\xB0\x91 ok"), 7u);  // 人民 ok
  EXPECT_EQ(Gb2312Length("\xEF\xBD\x81"), 2u);                 // a full-width a
}

TEST(CutToFit, AfterTheLastWordThatFits) {
  const struct {
    const char* text;
    size_t limit;
    const char* kept;
  } cases[] = {
      {"take off your coat", 255, "take off your coat"},  // it fits
      {"take off your coat", 18, "take off your coat"},
      {"take off your coat", 17, "take off your"},
      {"take off your coat", 13, "take off your"},       // a word that ends at the limit
      {"take off your coat", 12, "take off"},
      {"take off your coat", 4, "take"},                 // the first word alone
      {"take  off\tyour", 10, "take  off"},               // no blanks kept at the end
      {"  take off", 7, "  take"},
      // Chinese counts two bytes a character.
      {"\xE4\xBA\xBA\xE6\xB0\x91 \xE5\xBE\x88\xE5\xA5\xBD", 8, "\xE4\xBA\xBA\xE6\xB0\x91"},
      {"apple \xE4\xBA\xBA\xE6\xB0\x91", 10, "apple \xE4\xBA\xBA\xE6\xB0\x91"},
      {"apple \xE4\xBA\xBA\xE6\xB0\x91", 9, "apple"},
      // A Chinese text with no space in reach is cut between characters,
      // never inside one.
      {"\xE4\xBA\xBA\xE6\xB0\x91\xE5\xBE\x88\xE5\xA5\xBD", 5, "\xE4\xBA\xBA\xE6\xB0\x91"},
      {"\xE4\xBA\xBA\xE6\xB0\x91\xE5\xBE\x88\xE5\xA5\xBD", 1, ""},
  };
  for (const auto& c : cases) {
    const std::string text = c.text;
    EXPECT_EQ(text.substr(0, CutToFit(text, c.limit)), c.kept) << text << " in " << c.limit;
  }
}

TEST(CutToFit, NothingWhenTheFirstWordIsTooLong) {
  EXPECT_EQ(CutToFit("extraordinary word", 5), 0u);
  EXPECT_EQ(CutToFit("extraordinary", 5), 0u);
  // An English first word is not cut between letters as Chinese is.
  EXPECT_EQ(CutToFit("abcdef\xE4\xBA\xBA", 5), 0u);
}

}  // namespace
}  // namespace vokadic::text
