// X-SAMPA as the open dictionary stores it, and IPA as a reader sees it.
#include "text/script/phonetic.h"

#include <gtest/gtest.h>

#include <string>

namespace vokadic::text {
namespace {

// The same pairs as tools/import's tests write them, both directions.
TEST(Phonetic, XsampaAndIpaBothWays) {
  const struct {
    const char* xsampa;
    const char* ipa;
  } cases[] = {
      {"{nd", "ænd"},       {"D@", "ðə"},          {"\"stVdi", "ˈstʌdi"},
      {"@\"pQn", "əˈpɒn"},  {"%skrA:v@n\"hA:g@", "ˌskrɑːvənˈhɑːɡə"},
      {"\"TIN", "ˈθɪŋ"},    {"SUZ 3:", "ʃʊʒ ɜː"},   {"r\\Ed", "ɹɛd"},
      {"b3`d", "bɝd"},      {"f@`", "fɚ"},          {"pUt Q8", "pʊt ɒɵ"},
      {"went", "went"},     {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XsampaToIpa(c.xsampa), c.ipa) << c.xsampa;
    EXPECT_EQ(IpaToXsampa(c.ipa), c.xsampa) << c.ipa;
  }
}

TEST(Phonetic, RenderedInWordAnswersOnly) {
  std::string answer = "单词: and\n[{nd] conj. 和, 与\n[计] 与\n";
  Phonetic found;
  ASSERT_TRUE(RenderPhonetic(&answer, &found));
  EXPECT_EQ(answer, "单词: and\n[ænd] conj. 和, 与\n[计] 与\n");
  EXPECT_EQ(found.xsampa, "{nd");
  EXPECT_EQ(found.ipa, "ænd");

  const char* unchanged[] = {
      "单词: 狗\n[gǒu] dog\n",         // a Chinese entry: pinyin
      "单词: 人\n[ren] person\n",      // ASCII pinyin too, but a Chinese headword
      "词组: take off\n[a] 脱下\n",    // a phrase
      "单词: and\nconj. 和\n",          // no transcription
      "单词: and\n[] x\n",
      "单词: and\n[{nd\nx]\n",          // no bracket on the first line
      "单词: and",
  };
  for (const char* text : unchanged) {
    std::string copy = text;
    Phonetic none;
    EXPECT_FALSE(RenderPhonetic(&copy, &none)) << text;
    EXPECT_EQ(copy, text);
    EXPECT_TRUE(none.xsampa.empty());
  }
}

}  // namespace
}  // namespace vokadic::text
