// The related-phrase appendix called directly: which links it lists, in
// what order, and its heading and size rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "lookup/buffers.h"
#include "lookup/phrase.h"
#include "lookup/related_window.h"
#include "lookup_fixture.h"
#include "platform/platform.h"
#include "store/format.h"
#include "store/ordinals.h"
#include "store/records.h"
#include "store/search.h"

namespace vokadic {
namespace {

using test::GuardedBuffer;
using test::kRelatedLabelText;
using test::Word;

std::string Line(const std::string& phrase, const std::string& gloss) {
  return phrase + "\t" + gloss + "\r\n";
}

writer::Dictionary RelatedDictionary() {
  writer::Dictionary d;
  d.words = {
      // Links in an order that is not alphabetical, one of them to a phrase
      // in which the word stands further in.
      Word("take", "t",
           {{"take off", 0}, {"not take", 4}, {"taken aback", 0}, {"take in", 0}}),
      Word("give", "g", {{"give up", 0}}),
      Word("run", "r", {{"run away", 0}, {"run up", 0}}),
      Word("up", "u", {{"give up", 5}, {"run up", 4}}),
      Word("walk", "w"),
  };
  d.phrases = {{"take off", "\xCD\xD1\xCF\xC2"}, {"not take", "n"},
               {"taken aback", "\xB3\xD4\xBE\xAA"}, {"take in", "i"},
               {"give up", "G"}, {"run away", "A"}, {"run up", ""}};
  return d;
}

struct Appended {
  int32_t result;
  std::string output;  // the text before the appendix included
  std::string word;
};

// Appends after `before` in an output of `before.size() + room` bytes.
Appended Append(const std::string& word, int32_t room,
                const std::string& before = "") {
  GuardedBuffer wordBuffer(kMaxCleanedBytes + 1, word);
  GuardedBuffer output(static_cast<int32_t>(before.size()) + room, before);
  Appended a;
  a.result = AppendRelatedPhrases(gEngine, 
      wordBuffer.data(), output.data() + before.size(), room);
  a.output = output.Text();
  a.word = wordBuffer.Text();
  return a;
}

// Ranks from a table of phrases: a phrase's place in it, those it does
// not hold after every one it does.
uint32_t RankInTable(const void* context, const char* phrase, int32_t) {
  const auto* table = static_cast<const std::vector<std::string>*>(context);
  const auto found = std::find(table->begin(), table->end(), phrase);
  return static_cast<uint32_t>(found - table->begin());
}

// Append with a window of `count` phrases from `first` in `order`.
Appended AppendPage(const std::string& word, int32_t room, const std::vector<std::string>& order,
                    int32_t first, int32_t count, bool* ordered) {
  GuardedBuffer wordBuffer(kMaxCleanedBytes + 1, word);
  GuardedBuffer output(room, "");
  RelatedWindow window{.rank = RankInTable, .context = &order, .first = first, .count = count};
  Appended a;
  a.result = AppendRelatedPhrases(gEngine, wordBuffer.data(), output.data(), room, &window);
  a.output = output.Text();
  a.word = wordBuffer.Text();
  *ordered = window.ordered;
  return a;
}

class RelatedPhrasesTest : public test::LookupTest {
 protected:
  void SetUp() override { Attach(RelatedDictionary()); }
};

TEST_F(RelatedPhrasesTest, ListsPhrasesThatBeginWithTheWordInLinkOrder) {
  const Appended a = Append("Taking", 512, "ANSWER");
  EXPECT_EQ(a.result, 1);
  // No word boundary is asked for: "taken aback" begins with "take".
  EXPECT_EQ(a.output, "ANSWER" + kRelatedLabelText +
                          Line("take off", "\xCD\xD1\xCF\xC2") +
                          Line("taken aback", "\xB3\xD4\xBE\xAA") + Line("take in", "i"));
  EXPECT_EQ(a.word, "take");
}

TEST_F(RelatedPhrasesTest, NothingWhenNoPhraseBeginsWithTheWord) {
  const Appended a = Append("up", 512, "ANSWER");
  EXPECT_EQ(a.result, 0);
  EXPECT_EQ(a.output, "ANSWER");
}

TEST_F(RelatedPhrasesTest, NothingForUnknownWordOrWordWithoutLinks) {
  for (const char* word : {"xyzzy", "walk"}) {
    const Appended a = Append(word, 512, "ANSWER");
    EXPECT_EQ(a.result, 0) << word;
    EXPECT_EQ(a.output, "ANSWER") << word;
  }
}

TEST_F(RelatedPhrasesTest, HeadingAndLineSizeRules) {
  // "give up\tG\r\n" needs 11 bytes, the heading 16 more.
  const std::string line = Line("give up", "G");
  struct RoomCase {
    int32_t room;
    int32_t result;
    std::string appended;
  };
  const RoomCase cases[] = {
      {28, 1, kRelatedLabelText + line},  // heading, line and NUL exactly
      {27, 1, line},                      // the line alone, without heading
      {12, 1, line},
      {11, 0, ""},
      {1, 0, ""},
  };
  for (const RoomCase& c : cases) {
    const Appended a = Append("give", c.room);
    EXPECT_EQ(a.result, c.result) << c.room;
    EXPECT_EQ(a.output, c.appended) << c.room;
  }
}

TEST_F(RelatedPhrasesTest, NoHeadingLaterWhenFirstLineCameWithoutIt) {
  // "run away\tA\r\n" is 12 bytes, "run up\t\r\n" 9: both fit in 22, the
  // heading never does.
  const Appended a = Append("run", 22);
  EXPECT_EQ(a.output, Line("run away", "A") + Line("run up", ""));
}

TEST_F(RelatedPhrasesTest, LineThatDoesNotFitIsSkippedForALaterOne) {
  writer::Dictionary d = RelatedDictionary();
  d.phrases[5].gloss = std::string(30, 'A');  // "run away" needs 41 bytes
  Attach(d);
  const Appended a = Append("run", 26);
  EXPECT_EQ(a.output, kRelatedLabelText + Line("run up", ""));
}

TEST_F(RelatedPhrasesTest, FallsBackToFiftyLinksWhenRoomIsRefused) {
  // 60 links; the ones at 10 and 55 lead to phrases that begin with "be".
  writer::Dictionary d;
  writer::WordEntry be = Word("be", "b");
  for (int i = 0; i < 60; ++i) {
    char phrase[32];
    if (i == 10 || i == 55) {
      std::snprintf(phrase, sizeof phrase, "be %02d", i);
      be.links.push_back({phrase, 0});
    } else {
      std::snprintf(phrase, sizeof phrase, "x%02d be", i);
      be.links.push_back({phrase, 4});
    }
    d.phrases.push_back({phrase, "g"});
  }
  d.words = {be, Word("walk", "w", {{"walk on", 0}})};
  d.phrases.push_back({"walk on", "o"});
  Attach(d);

  EXPECT_EQ(Append("be", 512).output,
            kRelatedLabelText + Line("be 10", "g") + Line("be 55", "g"));
  platform::InjectHeapFailures(0, 1);
  EXPECT_EQ(Append("be", 512).output, kRelatedLabelText + Line("be 10", "g"));
  // A word with fewer links than the fallback reads only its own.
  platform::InjectHeapFailures(0, 1);
  EXPECT_EQ(Append("walk", 512).output, kRelatedLabelText + Line("walk on", "o"));
  platform::InjectHeapFailures(0, 2);
  const Appended refused = Append("be", 512, "ANSWER");
  platform::InjectHeapFailures(0, 0);
  EXPECT_EQ(refused.result, 0);
  EXPECT_EQ(refused.output, "ANSWER");
}

TEST_F(RelatedPhrasesTest, OnlyTheFirstFiveHundredLinksAreExamined) {
  // "go": the phrase that begins with it is link 500; "do": link 499.
  writer::Dictionary d;
  for (const char* word : {"go", "do"}) {
    writer::WordEntry entry = Word(word, "w");
    const int hit = std::string(word) == "go" ? 500 : 499;
    for (int i = 0; i <= hit; ++i) {
      char phrase[32];
      if (i == hit) {
        std::snprintf(phrase, sizeof phrase, "%s it", word);
        entry.links.push_back({phrase, 0});
      } else {
        std::snprintf(phrase, sizeof phrase, "x%03d %s", i, word);
        entry.links.push_back({phrase, 5});
      }
      d.phrases.push_back({phrase, "g"});
    }
    d.words.push_back(entry);
  }
  Attach(d);
  EXPECT_EQ(Append("go", 512).result, 0);
  EXPECT_EQ(Append("do", 512).output, kRelatedLabelText + Line("do it", "g"));
}

TEST_F(RelatedPhrasesTest, LinksTheFileDoesNotHoldAreAbsent) {
  // "take" is the last record of the word directory file; a count larger
  // than its links must not turn the missing links into the table's first
  // phrase (phrase offset 0), which also begins with "take".
  writer::Dictionary d;
  d.words = {Word("go", "g", {{"go ahead", 0}}), Word("take", "t", {{"take off", 0}})};
  d.phrases = {{"take a", "a"}, {"go ahead", "o"}, {"take off", "f"}};
  Attach(d);
  const int32_t ordinal = WordOrdinal(gEngine, 4, FindWord(gEngine, "take"));
  const PointerRecord pointer = ReadWordPointer(gEngine, ordinal);
  const std::string directory = test::ReadFileBytes(folder() + "/" + kWordDirectoryFile);
  ASSERT_EQ(directory.size(), pointer.directoryOffset + kDirectoryRecordBytes +
                                  size_t{kPhraseLinkBytes});
  const std::string pointerPath = folder() + "/" + kWordPointerFile;
  std::string pointers = test::ReadFileBytes(pointerPath);
  EncodeU16(reinterpret_cast<uint8_t*>(&pointers[size_t(ordinal) * kPointerRecordBytes]), 3);
  test::WriteFileBytes(pointerPath, pointers);

  EXPECT_EQ(Append("take", 512).output, kRelatedLabelText + Line("take off", "f"));
}

TEST_F(RelatedPhrasesTest, AWindowOrdersThePhrasesAndGlossesOnlyItsPage) {
  // "take in" first, then "take off"; "taken aback" is in no order and
  // comes last.
  const std::vector<std::string> order = {"take in", "take off"};
  const std::string off = "\xCD\xD1\xCF\xC2", aback = "\xB3\xD4\xBE\xAA";
  struct PageCase {
    int32_t first, count;
    std::string lines;
  };
  const PageCase cases[] = {
      {0, 3, Line("take in", "i") + Line("take off", off) + Line("taken aback", aback)},
      {0, 1, Line("take in", "i") + Line("take off", "") + Line("taken aback", "")},
      {1, 1, Line("take in", "") + Line("take off", off) + Line("taken aback", "")},
      {2, 20, Line("take in", "") + Line("take off", "") + Line("taken aback", aback)},
      // A page past the end, or of no phrases: every phrase, no gloss.
      {3, 20, Line("take in", "") + Line("take off", "") + Line("taken aback", "")},
      {0, 0, Line("take in", "") + Line("take off", "") + Line("taken aback", "")},
  };
  for (const PageCase& c : cases) {
    bool ordered = false;
    const Appended a = AppendPage("Taking", 4096, order, c.first, c.count, &ordered);
    EXPECT_TRUE(ordered) << c.first << "+" << c.count;
    EXPECT_EQ(a.result, 1);
    EXPECT_EQ(a.output, kRelatedLabelText + c.lines) << c.first << "+" << c.count;
    EXPECT_EQ(a.word, "take");
  }
}

TEST_F(RelatedPhrasesTest, EqualRanksKeepTheLinksOrder) {
  bool ordered = false;
  const Appended a = AppendPage("take", 4096, {}, 0, 2, &ordered);
  EXPECT_TRUE(ordered);
  EXPECT_EQ(a.output, kRelatedLabelText + Line("take off", "\xCD\xD1\xCF\xC2") +
                          Line("taken aback", "\xB3\xD4\xBE\xAA") + Line("take in", ""));
}

TEST_F(RelatedPhrasesTest, AWindowIsNotTakenWhenALineMightNotFit) {
  // Without room for every line at its longest, which lines fit depends on
  // the glosses: every gloss is read, in the links' order, as without a
  // window.
  const std::vector<std::string> order = {"take in", "take off"};
  for (const int32_t room : {64, 200}) {
    bool ordered = true;
    const Appended a = AppendPage("take", room, order, 0, 1, &ordered);
    EXPECT_FALSE(ordered) << room;
    EXPECT_EQ(a.output, Append("take", room).output) << room;
  }
}

TEST_F(RelatedPhrasesTest, AWindowRefusedItsRoomWritesEveryGloss) {
  const std::vector<std::string> order = {"take in"};
  // The links' room is granted, the phrases' refused.
  platform::InjectHeapFailures(1, 1);
  bool ordered = true;
  const Appended a = AppendPage("take", 4096, order, 0, 1, &ordered);
  platform::InjectHeapFailures(0, 0);
  EXPECT_FALSE(ordered);
  EXPECT_EQ(a.output, Append("take", 4096).output);
}

// Records the ordinal each phrase is ranked with; every rank the same.
uint32_t RecordOrdinal(const void* context, const char* phrase, int32_t ordinal) {
  auto* seen = static_cast<std::vector<std::pair<std::string, int32_t>>*>(const_cast<void*>(context));
  seen->emplace_back(phrase, ordinal);
  return 0;
}

TEST_F(RelatedPhrasesTest, AWindowRanksEachPhraseWithItsOrdinalInThePhraseTable) {
  // A caller keeps ranks by these ordinals: each must be the phrase's own,
  // the same at every lookup, or one phrase would take another's place.
  std::vector<std::pair<std::string, int32_t>> seen;
  for (int round = 0; round < 2; ++round) {
    GuardedBuffer word(kMaxCleanedBytes + 1, "take");
    GuardedBuffer output(4096, "");
    RelatedWindow window{.rank = RecordOrdinal, .context = &seen, .first = 0, .count = 3};
    ASSERT_EQ(AppendRelatedPhrases(gEngine, word.data(), output.data(), 4096, &window), 1);
    EXPECT_TRUE(window.ordered);
  }
  ASSERT_EQ(seen.size(), 6u);
  for (size_t i = 0; i < seen.size(); ++i) {
    const auto& [phrase, ordinal] = seen[i];
    const auto length = static_cast<int32_t>(phrase.size());
    EXPECT_EQ(ordinal, PhraseOrdinal(gEngine, length, FindPhrase(gEngine, phrase.c_str()))) << phrase;
    EXPECT_EQ(seen[i % 3], seen[i]) << phrase;
  }
  EXPECT_NE(seen[0].second, seen[1].second);
  EXPECT_NE(seen[1].second, seen[2].second);
  EXPECT_NE(seen[0].second, seen[2].second);
}

TEST_F(RelatedPhrasesTest, AWindowReadsThePhrasesOfGroupBoundsThatDoNotRise) {
  // Bounds that rise are searched by halving; bounds that do not (a damaged
  // table) are scanned from the first group, as every other read does: the
  // same phrases either way, those of the reads without a window.
  const std::string whole = Append("take", 4096).output;
  for (const bool damaged : {false, true}) {
    if (damaged) gEngine.phraseGroups[kGroupCount - 2] = 0;
    bool ordered = false;
    const Appended a = AppendPage("take", 4096, {}, 0, kMaxRelatedLinks, &ordered);
    EXPECT_TRUE(ordered) << damaged;
    EXPECT_EQ(a.output, whole) << damaged;
  }
}

}  // namespace
}  // namespace vokadic
