// The letter case a word is asked in again, and how an answer tells which
// word it is for.
#include "text/script/case_readings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vokadic::text {
namespace {

// The GB2312 label lines the engine writes: 单词 and 词组.
const std::string kWord = "\xB5\xA5\xB4\xCA: ";
const std::string kPhrase = "\xB4\xCA\xD7\xE9: ";

std::vector<std::string> Texts(std::string_view text) {
  std::vector<std::string> out;
  for (const WordReading& r : CasedReadings(text)) {
    EXPECT_FALSE(r.exact.empty()) << text;  // a cased word counts only as itself
    out.push_back(r.text);
  }
  return out;
}

TEST(CasedReadings, CapitalisedThenInCapitals) {
  const struct {
    const char* in;
    std::vector<std::string> out;
  } cases[] = {
      {"god", {"God", "GOD"}},
      {"god bless you", {"God bless you", "GOD bless you"}},  // the rest as it is
      {"(japan),", {"(Japan),", "(JAPAN),"}},
      {"i", {"I"}},                        // both forms are one
      {"i.", {"I."}},
      {"Unix", {"UNIX"}},                  // capitalised: only in capitals
      {"t-shirt", {"T-shirt", "T-SHIRT"}},
      {"u.s.a.", {"U.s.a.", "U.S.A."}},
      {"o'brien's", {"O'brien's", "O'BRIEN'S"}},
      {"na\u00EFve", {}},                  // letters beyond ASCII
      // The writer's own capitals.
      {"GOD", {}},
      {"NASA", {}},
      {"APIs", {}},
      {"gAMA", {}},
      // Single letters are list marks or code, but for I.
      {"s", {}},
      {"(b)", {}},
      // Glued to digits or code: no word of running text.
      {"2nd", {}},
      {"v8", {}},
      {"i=0", {}},
      {"s/x/y/", {}},
      {"and/or", {}},
      {"人民", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Texts(c.in), c.out) << c.in;
}

TEST(CasedReadings, SayWhichCase) {
  const std::vector<WordReading> readings = CasedReadings("nasa launch");
  ASSERT_EQ(readings.size(), 2u);
  EXPECT_EQ(readings[0].why, "capitalised");
  EXPECT_EQ(readings[0].exact, "Nasa");
  EXPECT_EQ(readings[1].why, "in capitals");
  EXPECT_EQ(readings[1].exact, "NASA");
}

TEST(AnsweredWord, TheFirstWordOfTheLabel) {
  EXPECT_EQ(AnsweredWord(kWord + "go\r\nv. \xC8\xA5\r\n"), "go");
  EXPECT_EQ(AnsweredWord(kPhrase + "take off\r\ngloss"), "take");
  EXPECT_EQ(AnsweredWord(kWord + "e.g.\r\n"), "e.g");
  EXPECT_EQ(AnsweredWord(kWord + "God"), "God");  // no line break
  // A text with no label line, and an empty answer.
  EXPECT_EQ(AnsweredWord("apple\r\napricot\r\n"), "");
  EXPECT_EQ(AnsweredWord(""), "");
  // The label's colon is looked for on the first line only.
  EXPECT_EQ(AnsweredWord("apple\r\nnote: see"), "");
}

TEST(AnswersWord, LetterCaseAsidOrNot) {
  const std::string march = kWord + "march\r\nv. ...";
  EXPECT_TRUE(AnswersWord(march, "March", false));
  EXPECT_FALSE(AnswersWord(march, "March", true));
  EXPECT_TRUE(AnswersWord(march, "march", true));
  EXPECT_FALSE(AnswersWord(kWord + "go\r\n", "god", false));   // another word
  EXPECT_FALSE(AnswersWord(kWord + "gods\r\n", "god", false)); // nor a longer one
  EXPECT_FALSE(AnswersWord(kWord + "us\r\n", "US", true));
  EXPECT_FALSE(AnswersWord("", "", false));                    // no answer is for no word
}

}  // namespace
}  // namespace vokadic::text
