#include "text/engine/supplement_answers.h"

#include <gtest/gtest.h>

#include <string>

namespace vokadic::text {
namespace {

TEST(SupplementAnswers, RegularInflectionsOnly) {
  const struct {
    const char* word;
    const char* headword;
    bool regular;
  } cases[] = {
      {"gamester", "gamester", true},   {"Gamesters", "gamester", true}, {"boxes", "box", false},
      {"cities", "cities", true},       {"bodies", "body", false},       {"happier", "happy", true},
      {"making", "maker", false},       {"stopped", "stop", false},      {"fancied", "fancy", true},
      {"moved", "move", false},         {"quoted", "quote", true},       {"quoter", "quote", true},
      {"grasr", "gras", false},         {"stering", "ster", false},      {"visior", "visio", false},
      {"gripped", "grip", false},       {"scanning", "scan", false},     {"admitted", "admit", true},
      {"regrets", "regret", true},      {"regretted", "regret", true},   {"compiling", "compile", true},
      {"regexes", "regex", true},       {"Debian", "debian", true},      {"goverment", "gover", false},
      {"boxes", "boxes", true},
      {"unremembering", "remembering", false}, {"ran", "run", false},
      {"makeing", "maker", false}, {"gamest", "gamer", false}, {"x", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsRegularInflection(c.word, c.headword), c.regular) << c.word << " / " << c.headword;
  }
}

TEST(SupplementAnswers, ReadsTheHeadwordOfTheAnswer) {
  const std::string word = "\xB5\xA5\xB4\xCA: gover\r\nsurname\r\n";   // 单词: gover
  const std::string phrase = "\xB4\xCA\xD7\xE9: regex engine\r\n";      // 词组: regex engine
  EXPECT_FALSE(SupplementMayAnswer(word, "goverment"));
  EXPECT_TRUE(SupplementMayAnswer(word, "gover"));
  EXPECT_TRUE(SupplementMayAnswer(phrase, "regex"));
  EXPECT_FALSE(SupplementMayAnswer("", "gover"));
}

}  // namespace
}  // namespace vokadic::text
