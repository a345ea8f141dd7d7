// The lookups as a host sees them, through the exported SearchWords of the
// real library loaded beside a small dictionary.
#include <gtest/gtest.h>

#include <string>

#include "lookup_fixture.h"
#include "support/loaded_library.h"
#include "vokadic.h"

namespace vokadic {
namespace {

using test::Word;

writer::Dictionary HostDictionary() {
  writer::Dictionary d;
  d.words = {Word("take", "\xC4\xC3", {{"take off", 0}, {"take in", 0}}),
             Word("coat", "\xCD\xE2\xCC\xD7"),
             Word("your", "\xC4\xE3\xB5\xC4")};
  d.phrases = {{"take off", "\xCD\xD1\xCF\xC2"}, {"take in", "\xCE\xFC\xCA\xD5"}};
  d.chinese = {{"\xD6\xD0", "zhong"},
               {"\xD6\xD0\xB9\xFA", "China"},
               {"\xD6\xD0\xB9\xFA\xC8\xCB", "Chinese"}};
  return d;
}

class SearchWordsLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFixture(HostDictionary(), dir_.path());
    library_.emplace(dir_.path());
  }
  test::Answer Translate(const std::string& source, uint32_t options,
                         int32_t size = 1024) {
    return library_->Call(source, VOKADIC_MODE_TRANSLATE, test::CallerCode() | options, size);
  }

  test::TempDir dir_;
  std::optional<test::LoadedLibrary> library_;
};

TEST_F(SearchWordsLookupTest, PhraseOfTheFirstWordInItsSentence) {
  const test::Answer a = Translate("Take off your coat", VOKADIC_RELATED_PHRASES);
  EXPECT_EQ(a.result, 1);
  // 词组: take off \r\n 脱下 \r\n; no related phrases, since the context
  // holds more than the word.
  EXPECT_EQ(a.text,
            "\xB4\xCA\xD7\xE9\x3A\x20take off\x0D\x0A\xCD\xD1\xCF\xC2\x0D\x0A");
  EXPECT_EQ(a.rewritten, "Take off your coat");
}

TEST_F(SearchWordsLookupTest, SingleWordWithRelatedPhrases) {
  const test::Answer a = Translate("Take", VOKADIC_RELATED_PHRASES);
  EXPECT_EQ(a.result, 1);
  EXPECT_EQ(a.text, test::kWordLabelText + "take\r\n\xC4\xC3" + test::kRelatedLabelText +
                        "take off\t\xCD\xD1\xCF\xC2\r\n" + "take in\t\xCE\xFC\xCA\xD5\r\n");
  // Without the flag, the entry alone.
  EXPECT_EQ(Translate("Take", 0).text, test::kWordLabelText + "take\r\n\xC4\xC3");
}

TEST_F(SearchWordsLookupTest, WholeSourcePhrase) {
  const test::Answer a = Translate("Take Off", VOKADIC_WHOLE_SOURCE);
  EXPECT_EQ(a.result, 1);
  EXPECT_EQ(a.text, test::kPhraseLabelText + "take off\r\n\xCD\xD1\xCF\xC2\r\n");
  EXPECT_EQ(a.rewritten, "take off");
  // Exactly L + g + 11 bytes, and one less.
  EXPECT_EQ(Translate("take off", VOKADIC_WHOLE_SOURCE, 8 + 4 + 11).result, 1);
  const test::Answer short_ = Translate("take off", VOKADIC_WHOLE_SOURCE, 8 + 4 + 10);
  EXPECT_EQ(short_.result, 0);
  EXPECT_EQ(short_.text, "");
}

TEST_F(SearchWordsLookupTest, ChineseLongestWordAtTheStart) {
  const std::string zhongGuoRen = "\xD6\xD0\xB9\xFA\xC8\xCB";
  const test::Answer a = Translate(zhongGuoRen + "\xC3\xF1", 0);
  EXPECT_EQ(a.result, 1);
  EXPECT_EQ(a.text, test::kWordLabelText + zhongGuoRen + "\r\nChinese");
  // As one word, the four characters are not in the table.
  EXPECT_EQ(Translate(zhongGuoRen + "\xC3\xF1", VOKADIC_WHOLE_SOURCE).result, 0);
  EXPECT_EQ(Translate("\xD6\xD0\xB9\xFA", VOKADIC_WHOLE_SOURCE).text,
            test::kWordLabelText + "\xD6\xD0\xB9\xFA\r\nChina");
}

}  // namespace
}  // namespace vokadic
