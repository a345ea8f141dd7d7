// SearchWords: the gate, the first-word cut, query cleaning and routing,
// the related-phrase conditions, and the whole-source rewrite, all seen
// from the host's side of the call.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine_state.h"
#include "support/fixture.h"
#include "vokadic.h"

namespace vokadic {
namespace {

using test::Answer;

// Tests compare these labels byte for byte with the answer, and their lengths count in the room
// test further down: kWord is four bytes plus a colon and a space, 6 in all, and kRelated is 16
// with its line breaks.
const std::string kWord = "\xB5\xA5\xB4\xCA: ";
const std::string kPhrase = "\xB4\xCA\xD7\xE9: ";
const std::string kRelated = "\r\n\r\n\xCF\xE0\xB9\xD8\xB4\xCA\xD7\xE9: \r\n";

// Entries are picked for the cases below: "etc." has a full stop that belongs to the headword,
// "run" is reached from an inflected form, and "take" links two phrases for the appendix. A link
// holds no text of its own, so a linked phrase also needs its entry in d.phrases.
writer::Dictionary RoutingDictionary() {
  writer::Dictionary d;
  d.words = {
      {"apple", "n. \xC6\xBB\xB9\xFB", {}},
      {"take", "v. \xC4\xC3", {{"take off", 0}, {"take care", 0}}},
      {"look", "v. \xBF\xB4", {{"look after", 0}}},
      {"run", "v. \xC5\xDC", {}},
      {"etc.", "\xB5\xC8\xB5\xC8", {}},
  };
  d.phrases = {
      {"take off", "\xCD\xD1\xCF\xC2"},
      {"take care", "care"},
      {"look after", "\xD5\xD5\xB9\xCB"},
  };
  d.chinese = {{"\xC6\xBB\xB9\xFB", "apple"}};
  return d;
}

class SearchWordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data files must be in the folder before an engine is attached to it.
    test::WriteFixture(RoutingDictionary(), dir_.path());
    engine_ = std::make_unique<test::AttachedEngine>(dir_.path());
  }
  // Drops the engine while its folder still exists. Declaring engine_ after dir_ keeps the same
  // order on destruction, so the two members should not be swapped.
  void TearDown() override { engine_.reset(); }

  // Options are ORed onto the caller code, so this helper can add bits but never clear one. A test
  // that needs a wrong code has to use test::Call directly, as the gate test does.
  Answer Translate(const std::string& source, uint32_t options = 0,
                   int32_t size = 1024, size_t sourceCapacity = 0) {
    return test::Call(&SearchWords, source, VOKADIC_MODE_TRANSLATE,
                      test::CallerCode() | options, size, sourceCapacity);
  }

  test::TempDir dir_;
  std::unique_ptr<test::AttachedEngine> engine_;
};

TEST_F(SearchWordsTest, GateRejectsEmptySourceAndWrongCallerCode) {
  const uint32_t code = test::CallerCode();
  // Flags come before mode here, while test::Call takes mode before flags; both are integers, so a
  // mix-up would compile.
  struct Case { std::string source; uint32_t flags; int32_t mode; };
  const Case rejected[] = {
      {"", code, 0},
      {"", code, 1},
      {"apple", code ^ 1, 0},
      {"apple", 0, 0},
      {"apple", (code ^ 0x4000) | VOKADIC_WHOLE_SOURCE, 0},
      {"apple", code ^ 0x7FFF, 2},
  };
  for (const Case& c : rejected) {
    // A marker set anew for each case, so that a rejected call which still wrote the browse state
    // would show. The result alone proves little, because a word that is not found also gives 0.
    gEngine.previousBrowseFlags = 0xDEAD;
    const Answer a = test::Call(&SearchWords, c.source, c.mode, c.flags);
    EXPECT_EQ(a.result, 0) << c.source << " " << c.flags;
    EXPECT_TRUE(a.untouched) << c.source << " " << c.flags;
    EXPECT_EQ(a.rewritten, c.source);
    EXPECT_EQ(gEngine.previousBrowseFlags, 0xDEADu);
  }
}

// Sets bit 15 and bits 20 to 31 on top of a right caller code and expects the plain answer for
// "apple". Bits 16 to 19 are left out of this check.
TEST_F(SearchWordsTest, BitsOutsideTheCallerCodeDoNotEnterTheGate) {
  const Answer a = Translate("apple", 0x8000u | 0xFFF00000u);
  EXPECT_EQ(a.result, 1);
  EXPECT_EQ(a.text, kWord + "apple\r\nn. \xC6\xBB\xB9\xFB");
}

struct RouteCase {
  const char* name;
  std::string source;
  uint32_t options;
  int32_t result;
  std::string text;
  std::string rewritten;  // the host's source afterwards
};

// Takes the engine and Translate from the fixture and adds only the parameter, so each case runs
// against a freshly written dictionary.
class RoutingTest : public SearchWordsTest,
                    public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RoutingTest, AnswersAndRewritesTheSource) {
  const RouteCase& c = GetParam();
  const Answer a = Translate(c.source, c.options);
  EXPECT_EQ(a.result, c.result);
  EXPECT_EQ(a.text, c.text);
  // Checked for misses too: with VOKADIC_WHOLE_SOURCE the cleaned query replaces the source even
  // when nothing is found, so "1998!" gives result 0 and an empty source.
  EXPECT_EQ(a.rewritten, c.rewritten);
}

// "Running," is given twice to isolate the flag: both calls answer "run", but only the one with
// VOKADIC_WHOLE_SOURCE changes the host's text. Where "apple" follows Chinese bytes the literal is
// split in two, because a hex escape would otherwise take the "a" as one more digit. Case names
// become test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutingTest,
    ::testing::Values(
        // The first word in its context: the phrase it stands in.
        RouteCase{"FirstWordDetectsPhrase", "look after", 0, 1,
                  kPhrase + "look after\r\n\xD5\xD5\xB9\xCB\r\n", "look after"},
        // The whole source holds a space: the phrase lookup.
        RouteCase{"WholeSourceIsAPhrase", "look after", VOKADIC_WHOLE_SOURCE, 1,
                  kPhrase + "look after\r\n\xD5\xD5\xB9\xCB\r\n", "look after"},
        RouteCase{"LeadingSpacesGiveAnEmptyFirstWord", "  apple", 0, 0, "", "  apple"},
        RouteCase{"CleaningDropsPunctuation", "(apple),", VOKADIC_WHOLE_SOURCE, 1,
                  kWord + "apple\r\nn. \xC6\xBB\xB9\xFB", "apple"},
        RouteCase{"TranslationKeepsAFinalFullStop", "etc.", VOKADIC_WHOLE_SOURCE, 1,
                  kWord + "etc.\r\n\xB5\xC8\xB5\xC8", "etc."},
        RouteCase{"DigitsAndPunctuationOnly", "1998!", VOKADIC_WHOLE_SOURCE, 0, "", ""},
        RouteCase{"ChineseFirstByteGoesChinese", "\xC6\xBB\xB9\xFB" "apple", 0, 1,
                  kWord + "\xC6\xBB\xB9\xFB\r\napple", "\xC6\xBB\xB9\xFB" "apple"},
        RouteCase{"EnglishThenChineseDropsTheChinese", "apple\xC6\xBB\xB9\xFB",
                  VOKADIC_WHOLE_SOURCE, 1, kWord + "apple\r\nn. \xC6\xBB\xB9\xFB",
                  "apple"},
        RouteCase{"InflectedFormIsResolved", "Running,", VOKADIC_WHOLE_SOURCE, 1,
                  kWord + "run\r\nv. \xC5\xDC", "run"},
        RouteCase{"WithoutWholeSourceTheSourceStays", "Running,", 0, 1,
                  kWord + "run\r\nv. \xC5\xDC", "Running,"},
        // A Chinese source looked up whole: the query is one word.
        RouteCase{"WholeChineseWord", "\xC6\xBB\xB9\xFB", VOKADIC_WHOLE_SOURCE, 1,
                  kWord + "\xC6\xBB\xB9\xFB\r\napple", "\xC6\xBB\xB9\xFB"},
        RouteCase{"WholeChineseWithTrailingTextIsNotAWord", "\xC6\xBB\xB9\xFB\xC6",
                  VOKADIC_WHOLE_SOURCE, 0, "", "\xC6\xBB\xB9\xFB\xC6"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SearchWordsTest, LongRunOfLettersIsCutToTwoHundredBytes) {
  // No headword is that long; the rewritten source shows the cut query.
  const Answer a = Translate(std::string(250, 'q') + "!", VOKADIC_WHOLE_SOURCE);
  EXPECT_EQ(a.result, 0);
  EXPECT_EQ(a.rewritten, std::string(200, 'q'));
}

TEST_F(SearchWordsTest, SourceLongerThanTheWorkBuffersIsCut) {
  // 406 bytes in all. The first word ends at byte 5, well before any cut, so it must still be
  // found.
  const std::string source = "apple " + std::string(400, 'z');
  const Answer a = Translate(source);
  EXPECT_EQ(a.result, 1);
  EXPECT_EQ(a.text, kWord + "apple\r\nn. \xC6\xBB\xB9\xFB");
  const Answer whole = Translate(std::string(600, 'x'), VOKADIC_WHOLE_SOURCE);
  EXPECT_EQ(whole.result, 0);
}

TEST_F(SearchWordsTest, WholeSourceNeverWritesPastTheHostsSource) {
  // The host's buffer is exactly the text and its NUL; resolution works on
  // 30 bytes, yet only the shorter result may come back.
  for (const std::string source : {"Run", "Running", "(apple),", "x", "Ox."}) {
    // The answer size is spelled out only to reach the capacity argument after it. For "Running"
    // the capacity is 8, and "run" comes back in its place.
    const Answer a = Translate(source, VOKADIC_WHOLE_SOURCE, 1024, source.size() + 1);
    EXPECT_LE(a.rewritten.size(), source.size()) << source;
  }
}

TEST_F(SearchWordsTest, RelatedPhrasesFollowASingleWord) {
  const Answer a = Translate("take", VOKADIC_RELATED_PHRASES);
  EXPECT_EQ(a.result, 1);
  // Each line is phrase, tab, text and line break, in the order of the links of "take".
  EXPECT_EQ(a.text, kWord + "take\r\nv. \xC4\xC3" + kRelated +
                        "take off\t\xCD\xD1\xCF\xC2\r\n" + "take care\tcare\r\n");
}

TEST_F(SearchWordsTest, RelatedPhrasesNeedQueryAndContextToAgree) {
  // Two words: the context keeps the second, so no appendix.
  const Answer two = Translate("take it", VOKADIC_RELATED_PHRASES);
  EXPECT_EQ(two.text, kWord + "take\r\nv. \xC4\xC3");
  // Without the flag, none either.
  EXPECT_EQ(Translate("take").text, kWord + "take\r\nv. \xC4\xC3");
}

TEST_F(SearchWordsTest, RelatedPhrasesNeedMoreThan36BytesOfRoom) {
  const std::string answer = kWord + "take\r\nv. \xC4\xC3";  // 17 bytes
  const auto len = static_cast<int32_t>(answer.size());
  // len + 36 == size: no appendix, even though the answer fits.
  const Answer equal = Translate("take", VOKADIC_RELATED_PHRASES, len + 36);
  EXPECT_EQ(equal.text, answer);
  // One byte more opens the appendix; the first line and heading fit.
  const Answer more = Translate("take", VOKADIC_RELATED_PHRASES, len + 37);
  // With 54 bytes of room, the answer (17), the heading (16) and the "take off" line (15) come to
  // 48, and the 16 bytes of "take care" no longer fit. Only the first 33 bytes are compared, so
  // the test does not fix which phrase lines follow.
  EXPECT_EQ(more.text.substr(0, answer.size() + kRelated.size()), answer + kRelated);
}

TEST_F(SearchWordsTest, TakeOffYourCoatEndToEnd) {
  // The capital T must not hide the phrase, and the answer shows the headword as the dictionary
  // spells it. A phrase answer gets no appendix although the flag is set.
  const Answer a = Translate("Take off your coat", VOKADIC_RELATED_PHRASES);
  EXPECT_EQ(a.result, 1);
  EXPECT_EQ(a.text, kPhrase + "take off\r\n\xCD\xD1\xCF\xC2\r\n");
}

}  // namespace
}  // namespace vokadic
