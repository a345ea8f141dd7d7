// An answer split into its label, headword, text and related phrases: a
// gloss that runs over several lines keeps them, and lines that are not a
// phrase of the word are never taken for one.
#include "text/output/answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vokadic::text {
namespace {

struct Case {
  const char* name;
  std::string answer;
  bool related;
  Translation expected;
};

const Case kCases[] = {
    {"WordWithPhrases",
     "单词: take\nv. 拿\n\n相关词组: \ntake off\t脱下\ntake on\t承担\n", true,
     {"单词", "take", "v. 拿", {{"take off", "脱下"}, {"take on", "承担"}}}},
    {"PhrasesNotAskedFor", "单词: take\nv. 拿\n\n相关词组: \ntake off\t脱下\n", false,
     {"单词", "take", "v. 拿\n\n相关词组: \ntake off\t脱下", {}}},
    {"GlossOverSeveralLines",
     "单词: take\nv. 拿\n\n相关词组: \ntake off\t脱下\n起飞\n\ntake on\t承担\n", true,
     {"单词", "take", "v. 拿", {{"take off", "脱下\n起飞\n"}, {"take on", "承担"}}}},
    // A line without the word before its tab continues the gloss before it.
    {"TabLineOfAnotherWord", "单词: take\nv.\n\n相关词组: \ntake off\t脱下\nmake up\t化妆\n", true,
     {"单词", "take", "v.", {{"take off", "脱下\nmake up\t化妆"}}}},
    // The first line is a phrase whatever it holds, and what follows it
    // its gloss.
    {"FirstLineWithoutATab", "单词: take\nv.\n\n相关词组: \nodd line\nmore\ntake in\t吸收", true,
     {"单词", "take", "v.", {{"odd line", "\nmore"}, {"take in", "吸收"}}}},
    {"TabEndsTheLine", "单词: take\nv.\n\n相关词组: \ntake off\t\n起飞\n", true,
     {"单词", "take", "v.", {{"take off", "\n起飞"}}}},
    // The word before the tab must be whole: "take" is not within "ta".
    {"PhraseShorterThanTheWord", "单词: take\nv.\n\n相关词组: \ntake off\tx\nta\ty\n", true,
     {"单词", "take", "v.", {{"take off", "x\nta\ty"}}}},
    {"PhraseWithoutEntryText", "词组: take off\n脱下", true, {"词组", "take off", "脱下", {}}},
    {"LabelLineAlone", "单词: take", true, {"单词", "take", "", {}}},
    {"NoLabel", "apple\napply\n", true, {"", "", "apple\napply", {}}},
    // The last heading is the appendix's, an earlier one entry text.
    {"HeadingTwice", "单词: a\nx\n\n相关词组: \ny\n\n相关词组: \na b\tc\n", true,
     {"单词", "a", "x\n\n相关词组: \ny", {{"a b", "c"}}}},
    {"Empty", "", true, {"", "", "", {}}},
};

TEST(Answer, SplitsTranslationsIntoTheirParts) {
  for (const Case& c : kCases) {
    const Translation parsed = ParseTranslation(c.answer, c.related);
    EXPECT_EQ(parsed.label, c.expected.label) << c.name;
    EXPECT_EQ(parsed.headword, c.expected.headword) << c.name;
    EXPECT_EQ(parsed.text, c.expected.text) << c.name;
    ASSERT_EQ(parsed.related.size(), c.expected.related.size()) << c.name;
    for (size_t i = 0; i < parsed.related.size(); ++i) {
      EXPECT_EQ(parsed.related[i].phrase, c.expected.related[i].phrase) << c.name << " " << i;
      EXPECT_EQ(parsed.related[i].gloss, c.expected.related[i].gloss) << c.name << " " << i;
    }
  }
}

// The views lie within the answer, so a caller may write them out as they
// stand while the answer lives.
TEST(Answer, ViewsPointIntoTheAnswer) {
  const std::string answer = "单词: take\nv. 拿\n\n相关词组: \ntake off\t脱下\n起飞\n";
  const TranslationView view = ReadTranslation(answer, true);
  const auto inside = [&answer](std::string_view part) {
    return part.data() >= answer.data() && part.data() + part.size() <= answer.data() + answer.size();
  };
  EXPECT_TRUE(inside(view.headword));
  EXPECT_TRUE(inside(view.text));
  ASSERT_EQ(view.related.size(), 1u);
  EXPECT_TRUE(inside(view.related[0].phrase));
  EXPECT_TRUE(inside(view.related[0].gloss));
  EXPECT_EQ(view.related[0].gloss, "脱下\n起飞");
}

TEST(Answer, SplitsLinesWithOrWithoutAFinalBreak) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\n\n", {"a", ""}},
      {"\n", {""}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(SplitLines(text), lines) << text;
}

}  // namespace
}  // namespace vokadic::text
