// Which phrases a headword is linked to, in which order, and that the
// order does what the lookups need: related lists read alphabetically,
// phrase detection meets the longest fitting phrase first.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/fixture.h"
#include "vokadic.h"
#include "writer/link_derivation.h"

namespace vokadic::test {
namespace {

using writer::Dictionary;
using Links = std::vector<std::pair<std::string, int>>;

Dictionary Derived() {
  Dictionary d;
  for (const char* w : {"take", "care", "of", "off", "face", "it", "Take", "on", "give"}) {
    d.words.push_back({w, std::string("entry ") + w, {}});
  }
  for (const char* p : {"take off", "take care of", "take care", "take it easy",
                        "give and take", "takeover bid", "take", "face to face",
                        "on and off", "off and on", "the take-off", "caretaker"}) {
    d.phrases.push_back({p, std::string("gloss ") + p});
  }
  writer::DeriveLinks(&d);
  return d;
}

Links LinksOf(const Dictionary& d, const std::string& word) {
  Links links;
  for (const writer::WordEntry& entry : d.words) {
    if (entry.headword != word) continue;
    for (const writer::LinkSpec& link : entry.links) {
      links.emplace_back(link.phrase, link.headwordOffset);
    }
  }
  return links;
}

TEST(DeriveLinks, WholeWordsInOrder) {
  const Dictionary d = Derived();
  struct Case {
    const char* word;
    Links links;
  };
  const Case cases[] = {
      // Phrases that begin with the word, alphabetically; then those that
      // hold it further in, shortest first. Not "takeover bid" (no word
      // boundary), not "take" (the word itself).
      {"take",
       {{"take care", 0}, {"take care of", 0}, {"take it easy", 0}, {"take off", 0},
        {"the take-off", 4}, {"give and take", 9}}},
      {"off", {{"off and on", 0}, {"take off", 5}, {"on and off", 7}, {"the take-off", 9}}},
      {"care", {{"take care", 5}, {"take care of", 5}}},  // not "caretaker"
      {"face", {{"face to face", 0}}},                      // the first place only
      {"of", {{"take care of", 10}}},
      {"Take", {}},  // case counts
      {"on", {{"on and off", 0}, {"off and on", 8}}},
  };
  for (const Case& c : cases) EXPECT_EQ(LinksOf(d, c.word), c.links) << c.word;
}

TEST(DeriveLinks, ReplacesLinksGivenBefore) {
  Dictionary d;
  d.words = {{"go", "v.", {{"stale", 0}}}};
  d.phrases = {{"go on", "g"}};
  writer::DeriveLinks(&d);
  EXPECT_EQ(LinksOf(d, "go"), (Links{{"go on", 0}}));
}

// The same order, judged by the engine itself.
class DerivedInEngine : public ::testing::Test {
 protected:
  void SetUp() override { WriteFixture(Derived(), dir_.path()); }
  static uint32_t Flags(uint32_t bits = 0) { return CallerCode() | bits; }
  TempDir dir_;
};

TEST_F(DerivedInEngine, DetectionMeetsTheLongestPhraseFirst) {
  AttachedEngine engine(dir_.path());
  struct Case {
    const char* source;
    const char* answer;
  };
  const Case cases[] = {
      {"take care of yourself", "\xB4\xCA\xD7\xE9: take care of\r\ngloss take care of\r\n"},
      {"take care now", "\xB4\xCA\xD7\xE9: take care\r\ngloss take care\r\n"},
      {"take off your coat", "\xB4\xCA\xD7\xE9: take off\r\ngloss take off\r\n"},
      {"take it", "\xB5\xA5\xB4\xCA: take\r\nentry take"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call(&SearchWords, c.source, VOKADIC_MODE_TRANSLATE, Flags()).text, c.answer)
        << c.source;
  }
}

TEST_F(DerivedInEngine, RelatedPhrasesReadAlphabetically) {
  AttachedEngine engine(dir_.path());
  const Answer answer =
      Call(&SearchWords, "take", VOKADIC_MODE_TRANSLATE, Flags(VOKADIC_RELATED_PHRASES));
  EXPECT_EQ(answer.text,
            "\xB5\xA5\xB4\xCA: take\r\nentry take"
            "\r\n\r\n\xCF\xE0\xB9\xD8\xB4\xCA\xD7\xE9: \r\n"
            "take care\tgloss take care\r\n"
            "take care of\tgloss take care of\r\n"
            "take it easy\tgloss take it easy\r\n"
            "take off\tgloss take off\r\n");
}

}  // namespace
}  // namespace vokadic::test
