// Whatever the writer puts in, the engine's own searches and record reads
// give back: every entry of every table, through the same chains the
// lookups follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "store/ordinals.h"
#include "store/records.h"
#include "store/search.h"
#include "support/fixture.h"

namespace vokadic::test {
namespace {

using writer::Dictionary;

// A count kept in one byte would bring 600 back as 88, so this word proves that both bytes of the
// pointer record's count are used.
constexpr size_t kLinksOfBusyWord = 600;

Dictionary EdgeDictionary() {
  Dictionary d;
  // The five phrases have five different lengths. The empty gloss checks a text length of 0, and
  // the 303-byte gloss is compared both whole and up to kMaxGlossRead.
  d.phrases = {{"go up", "\xC9\xCF\xC9\xFD"},
               {"take off", "\xCD\xD1\xCF\xC2"},
               {"take up", ""},
               {std::string(99, 'p'), "longest phrase"},
               {"long gloss", std::string(300, 'g') + "end"}};
  // Text lengths run from 0 to 65535, the largest a two-byte length field can hold. "busy" has to
  // stay last, since the loop below adds its links through back().
  d.words = {
      {"take", "v. \xC4\xC3\r\nn. take", {{"take up", 0}, {"take off", 0}}},
      {"up", "adv.", {{"go up", 3}, {"take up", 5}}},
      {"a", "", {}},
      {"A", "capital first", {}},  // capitals sort before small letters
      {"caf\xE9", "high byte", {}},  // 0xE9 sorts after every ASCII letter
      {"cat", "n. \xC3\xA8", {}},
      {"Cat", "name", {}},
      {"bat", "n.", {}},
      {std::string(99, 'w'), "longest headword", {}},
      {"big", std::string(65535, 'b'), {}},
      {"busy", "many links", {}}};
  for (size_t i = 0; i < kLinksOfBusyWord; ++i) {
    // The offsets 0 to 6 need not mark a real place of "busy" in the phrase; they only have to
    // come back unchanged and in this order.
    d.words.back().links.push_back({i % 2 ? "go up" : "long gloss", static_cast<uint8_t>(i % 7)});
  }
  std::string longest;
  for (int c = 0; c < 49; ++c) longest += "\xB0\xA1";
  d.chinese = {{"\xC4\xC3", "take"},
               {"\xB0\xA1", "first GB2312 character"},
               {"\xF7\xFE", "last GB2312 character"},
               {"\xC6\xF0\xB7\xC9", "take off"},
               {longest, "49 characters"},
               {"\xCE\xD2", ""}};
  return d;
}

// Writes the files anew for each test and keeps the dictionary they came from as the expected
// answer.
class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    dictionary_ = EdgeDictionary();
    WriteFixture(dictionary_, dir_.path());
  }
  TempDir dir_;
  Dictionary dictionary_;
};

// The body offset of entry k of phrase group L, as FindPhrase's caller
// works it out.
int32_t PhraseOffset(int32_t length, int32_t index) {
  // Keys stand end to end with no separator, so the step is the key length. Here the 5-byte group
  // starts at 0, the 7-byte one at 5, the 8-byte one at 12 and the 10-byte one at 20, so "long
  // gloss" at index 0 gives 20.
  return gEngine.phraseGroups[length - 1] + index * length;
}

TEST_F(RoundTrip, EveryWordWithTextAndLinks) {
  AttachedEngine engine(dir_.path());
  std::vector<int32_t> ordinals;
  for (const writer::WordEntry& word : dictionary_.words) {
    SCOPED_TRACE(word.headword.substr(0, 20));
    const int32_t index = FindWord(gEngine, word.headword.c_str());
    ASSERT_GE(index, 0);
    const int32_t ordinal = WordOrdinal(gEngine, static_cast<int32_t>(word.headword.size()), index);
    ordinals.push_back(ordinal);
    const PointerRecord pointer = ReadWordPointer(gEngine, ordinal);
    EXPECT_EQ(pointer.count, word.links.size());
    const DirectoryRecord directory = ReadWordDirectory(gEngine, pointer.directoryOffset);
    ASSERT_EQ(directory.textLength, word.text.size());
    std::string text(word.text.size(), '\0');
    ReadWordText(gEngine, directory.textOffset, directory.textLength, text.data());
    EXPECT_EQ(text, word.text);

    std::vector<PhraseLink> links(word.links.size());
    EXPECT_EQ(ReadPhraseLinks(gEngine, pointer.directoryOffset, static_cast<int32_t>(links.size()),
                              links.data()),
              static_cast<int32_t>(links.size()));
    for (size_t i = 0; i < links.size(); ++i) {
      const writer::LinkSpec& wanted = word.links[i];
      EXPECT_EQ(links[i].headwordOffset, wanted.headwordOffset);
      EXPECT_EQ(links[i].phraseLength, wanted.phrase.size());
      EXPECT_EQ(links[i].firstByte, static_cast<uint8_t>(wanted.phrase.front()));
      EXPECT_EQ(links[i].lastByte, static_cast<uint8_t>(wanted.phrase.back()));
      char phrase[kPhraseBufferBytes];
      ReadPhraseAt(gEngine, static_cast<int32_t>(PhraseLinkOffset(links[i])), phrase);
      EXPECT_EQ(phrase, wanted.phrase) << "link " << i;
    }
  }
  // Ordinals number the words 0..n-1, each once.
  std::sort(ordinals.begin(), ordinals.end());
  for (size_t i = 0; i < ordinals.size(); ++i) EXPECT_EQ(ordinals[i], static_cast<int32_t>(i));
}

TEST_F(RoundTrip, EveryPhraseWithGloss) {
  AttachedEngine engine(dir_.path());
  for (const writer::PhraseEntry& entry : dictionary_.phrases) {
    SCOPED_TRACE(entry.phrase.substr(0, 20));
    const auto length = static_cast<int32_t>(entry.phrase.size());
    const int32_t index = FindPhrase(gEngine, entry.phrase.c_str());
    ASSERT_GE(index, 0);
    const int32_t ordinal = PhraseOrdinal(gEngine, length, index);
    const PhraseLocation located = LocatePhraseOffset(gEngine, PhraseOffset(length, index));
    EXPECT_TRUE(located.found);
    EXPECT_EQ(located.length, length);
    EXPECT_EQ(located.ordinal, ordinal);

    const DirectoryRecord directory = ReadPhraseDirectory(gEngine, ReadPhrasePointer(gEngine, ordinal));
    ASSERT_EQ(directory.textLength, entry.gloss.size());
    std::string gloss(entry.gloss.size(), '\0');
    ReadPhraseText(gEngine, directory.textOffset, directory.textLength, gloss.data());
    EXPECT_EQ(gloss, entry.gloss);

    char phrase[kPhraseBufferBytes];
    char cut[kGlossBufferBytes];
    ReadPhraseGloss(gEngine, PhraseOffset(length, index), phrase, cut);
    EXPECT_EQ(phrase, entry.phrase);
    EXPECT_EQ(cut, entry.gloss.substr(0, kMaxGlossRead));
  }
}

TEST_F(RoundTrip, EveryChineseWordWithText) {
  AttachedEngine engine(dir_.path());
  for (const writer::ChineseEntry& entry : dictionary_.chinese) {
    SCOPED_TRACE(entry.word.size());
    const int32_t index = FindChineseWord(gEngine, entry.word.c_str());
    ASSERT_GE(index, 0);
    const int32_t ordinal = ChineseOrdinal(gEngine, static_cast<int32_t>(entry.word.size()), index);
    const DirectoryRecord directory = ReadChineseDirectory(gEngine, ReadChinesePointer(gEngine, ordinal));
    ASSERT_EQ(directory.textLength, entry.text.size());
    std::string text(entry.text.size(), '\0');
    ReadChineseText(gEngine, directory.textOffset, directory.textLength, text.data());
    EXPECT_EQ(text, entry.text);
  }
}

TEST_F(RoundTrip, KeysNotWrittenAreNotFound) {
  AttachedEngine engine(dir_.path());
  for (const char* word : {"b", "ca", "takes", "Take", "bus", "caf"}) {
    EXPECT_EQ(FindWord(gEngine, word), -1) << word;
  }
  EXPECT_EQ(FindPhrase(gEngine, "take of"), -1);
  EXPECT_EQ(FindPhrase(gEngine, "go  up"), -1);
  EXPECT_EQ(FindChineseWord(gEngine, "\xC4\xC4"), -1);
}

// A dictionary with nothing in it is still a well-formed set of files.
TEST(RoundTripEmpty, EmptyDictionaryFindsNothing) {
  TempDir dir;
  WriteFixture(Dictionary{}, dir.path());
  AttachedEngine engine(dir.path());
  EXPECT_EQ(FindWord(gEngine, "a"), -1);
  EXPECT_EQ(FindPhrase(gEngine, "go up"), -1);
  EXPECT_EQ(FindChineseWord(gEngine, "\xC4\xC3"), -1);
  for (int g = 0; g < kGroupCount; ++g) EXPECT_EQ(gEngine.wordGroups[g], 0);
}

}  // namespace
}  // namespace vokadic::test
