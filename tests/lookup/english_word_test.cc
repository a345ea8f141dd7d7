// The English word lookup called directly: the three passes of phrase
// detection, the link tests, and the size rules of both answers.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine_state.h"
#include "lookup/buffers.h"
#include "lookup/english_word.h"
#include "lookup_fixture.h"
#include "platform/platform.h"
#include "store/format.h"
#include "store/ordinals.h"
#include "store/records.h"
#include "store/search.h"

namespace vokadic {
namespace {

using test::GuardedBuffer;
using test::Word;

const std::string kTakeText = "\xC4\xC3";              // 拿
const std::string kTakeOffGloss = "\xCD\xD1\xCF\xC2";  // 脱下
const std::string kGiveUpGloss = "\xB7\xC5\xC6\xFA";   // 放弃
const std::string kCoatText = "\xCD\xE2\xCC\xD7";      // 外套

std::string PhraseAnswer(const std::string& phrase, const std::string& gloss) {
  return test::kPhraseLabelText + phrase + "\r\n" + gloss + "\r\n";
}
std::string WordAnswer(const std::string& headword, const std::string& text) {
  return test::kWordLabelText + headword + "\r\n" + text;
}

writer::Dictionary BaseDictionary() {
  writer::Dictionary d;
  d.words = {Word("take", kTakeText, {{"take off", 0}}),
             Word("off", "away", {{"take off", 5}}),
             Word("give", "\xB8\xF8", {{"give up", 0}}),
             Word("coat", kCoatText),
             Word("your", "\xC4\xE3\xB5\xC4")};
  d.phrases = {{"take off", kTakeOffGloss}, {"give up", kGiveUpGloss}};
  return d;
}

struct Lookup {
  int32_t result;
  bool untouched;
  std::string output;
  std::string word;
  std::string context;
};

Lookup LookUp(const std::string& word, const std::string& context,
              int32_t cursor, int32_t size = 512) {
  GuardedBuffer wordBuffer(kQueryBufferBytes, word);
  GuardedBuffer contextBuffer(kContextBufferBytes, context);
  GuardedBuffer output(size);
  Lookup l;
  l.result = LookupEnglishWord(gEngine, wordBuffer.data(), contextBuffer.data(), cursor,
                               output.data(), output.size());
  l.untouched = output.Untouched();
  if (!l.untouched) l.output = output.Text();
  l.word = wordBuffer.Text();
  l.context = contextBuffer.Text();
  return l;
}

class EnglishWordTest : public test::LookupTest {
 protected:
  void SetUp() override { Attach(BaseDictionary()); }
};

TEST_F(EnglishWordTest, CapitalisedSentenceMatchesInLowerCasePass) {
  const Lookup l = LookUp("Take", "Take off your coat", 0);
  EXPECT_EQ(l.result, 1);
  EXPECT_EQ(l.output, PhraseAnswer("take off", kTakeOffGloss));
  EXPECT_EQ(l.word, "take");
  EXPECT_EQ(l.context, "take off your coat");
}

// Which pass finds the phrase, and what the caller's context holds after.
struct PassCase {
  const char* name;
  const char* word;
  const char* context;
  int32_t cursor;
  const char* phrase;  // nullptr: the word answer
  const char* contextAfter;
};

class PassTest : public EnglishWordTest,
                 public ::testing::WithParamInterface<PassCase> {};

TEST_P(PassTest, FirstPassThatMatchesDecides) {
  const PassCase& c = GetParam();
  const Lookup l = LookUp(c.word, c.context, c.cursor);
  EXPECT_EQ(l.result, 1);
  if (c.phrase != nullptr) {
    const std::string gloss = std::string(c.phrase) == "give up" ? kGiveUpGloss : kTakeOffGloss;
    EXPECT_EQ(l.output, PhraseAnswer(c.phrase, gloss));
  } else {
    EXPECT_EQ(l.output.rfind(test::kWordLabelText, 0), 0u) << l.output;
  }
  EXPECT_EQ(l.context, c.contextAfter);
}

const PassCase kPassCases[] = {
    {"AsTyped", "take", "take off your coat", 0, "take off", "take off your coat"},
    {"HeadwordForms", "gives", "gives up", 0, "give up", "give up"},
    // Normalizing moves the cursor from 3 to 2 with the collapsed spaces.
    {"HeadwordFormsMoveCursor", "gives", "I  gives up", 3, "give up", "I give up"},
    // Normalizing keeps the capital; lower-casing its result then matches.
    {"HeadwordFormsThenLowerCase", "Gives", "Gives up", 0, "give up", "give up"},
    // Normalizing changes no byte but moves the cursor off the space onto
    // "off"; the lower-case pass then uses the moved cursor.
    {"MovedCursorKeptWhenTextUnchanged", "off", "Take off", 4, "take off", "take off"},
    {"NoPhraseInContext", "take", "take on", 0, nullptr, "take on"},
    {"CommaAfterPhrase", "take", "take off, please", 0, nullptr, "take off, please"},
    {"FirstOccurrenceInsideLongerWord", "take", "tame off stake off take off", 0, nullptr,
     "tame off stake off take off"},
    {"OccurrenceAwayFromCursor", "take", "tame off take off", 0, "take off",
     "tame off take off"},
    {"CursorAtEnd", "take", "take off", 8, nullptr, "take off"},
    {"CursorFarBeyondEnd", "take", "take off", 100000, nullptr, "take off"},
    {"NegativeCursor", "take", "take off", -5, nullptr, "take off"},
    // No links: no pass runs, so the context keeps its capitals.
    {"WordWithoutLinks", "coat", "My COATS", 0, nullptr, "My COATS"},
    {"EmptyContext", "take", "", 0, nullptr, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, PassTest, ::testing::ValuesIn(kPassCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The link of "off" to "take off" (the word at byte 5), against contexts
// in which exactly one link test fails. For tests 3 to 6 the phrase itself
// does stand in the context, so the link's own bytes decide.
struct LinkTestCase {
  const char* name;
  const char* context;
  int32_t cursor;
  bool phraseStandsAlone;  // what MatchPhraseInContext alone would say
};

class LinkTestsTest : public EnglishWordTest,
                      public ::testing::WithParamInterface<LinkTestCase> {};

TEST_P(LinkTestsTest, OneFailingTestRejectsTheLink) {
  const LinkTestCase& c = GetParam();
  EXPECT_EQ(MatchPhraseInContext("take off", c.context, c.cursor),
            c.phraseStandsAlone ? 1 : 0);
  const Lookup l = LookUp("off", c.context, c.cursor);
  EXPECT_EQ(l.result, 1);
  EXPECT_EQ(l.output, WordAnswer("off", "away"));
}

const LinkTestCase kLinkTestCases[] = {
    {"HeadwordOffsetBeyondCursor", "take off", 4, true},
    {"PhraseEndsPastContext", "take off", 6, true},
    {"FirstByteDiffers", "make off take off", 5, true},
    {"LastByteDiffers", "take oft take off", 5, true},
    {"LetterBeforePhrase", "xtame off take off", 6, true},
    {"LetterAfterPhrase", "tame offx take off", 5, true},
    {"OnlyTheFirstOccurrenceIsJudged", "take off, take off", 5, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, LinkTestsTest, ::testing::ValuesIn(kLinkTestCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnglishWordTest, LinkWithHeadwordInsidePhraseMatchesAtItsOffset) {
  const Lookup l = LookUp("off", "take off", 5);
  EXPECT_EQ(l.result, 1);
  EXPECT_EQ(l.output, PhraseAnswer("take off", kTakeOffGloss));
}

TEST_F(EnglishWordTest, LaterLinkWins) {
  struct Order {
    std::vector<writer::LinkSpec> links;
    const char* winner;
  };
  const Order orders[] = {
      {{{"take off", 0}, {"take off your", 0}}, "take off your"},
      {{{"take off your", 0}, {"take off", 0}}, "take off"},
  };
  for (const Order& order : orders) {
    writer::Dictionary d = BaseDictionary();
    d.words[0].links = order.links;
    d.phrases.push_back({"take off your", "gloss"});
    Attach(d);
    const Lookup l = LookUp("take", "take off your coat", 0);
    const std::string gloss = std::string(order.winner) == "take off" ? kTakeOffGloss : "gloss";
    EXPECT_EQ(l.output, PhraseAnswer(order.winner, gloss)) << order.winner;
  }
}

TEST_F(EnglishWordTest, PhraseAnswerSizeRule) {
  const std::string phrase = PhraseAnswer("take off", kTakeOffGloss);
  const auto exact = static_cast<int32_t>(phrase.size()) + 1;
  // Fits exactly with its NUL.
  Lookup l = LookUp("Take", "Take off your coat", 0, exact);
  EXPECT_EQ(l.output, phrase);
  // One byte less: the word answer instead, and the search still ended
  // with the phrase's link (the context was rewritten).
  l = LookUp("Take", "Take off your coat", 0, exact - 1);
  EXPECT_EQ(l.result, 1);
  EXPECT_EQ(l.output, WordAnswer("take", kTakeText));
  EXPECT_EQ(l.context, "take off your coat");
}

TEST_F(EnglishWordTest, WordAnswerSizeRules) {
  // "单词: coat\r\n" is 12 bytes; the entry text 4.
  struct SizeCase {
    int32_t size;
    int32_t result;
    std::string output;
  };
  const std::string label = test::kWordLabelText + "coat\r\n";
  const SizeCase cases[] = {
      {17, 1, label + kCoatText},  // label, text and NUL exactly
      {16, 1, label},              // the text no longer fits
      {13, 1, label},              // the label line alone, with its NUL
      {12, 1, kCoatText},          // no label; the text fits by itself
      {5, 1, kCoatText},
      {4, 0, ""},
      {1, 0, ""},
  };
  for (const SizeCase& c : cases) {
    const Lookup l = LookUp("coat", "", 0, c.size);
    EXPECT_EQ(l.result, c.result) << c.size;
    EXPECT_EQ(l.output, c.output) << c.size;
  }
}

TEST_F(EnglishWordTest, UnresolvedWordLeavesOutputUntouched) {
  const Lookup l = LookUp("Xyzzy", "Xyzzy off", 0);
  EXPECT_EQ(l.result, 0);
  EXPECT_TRUE(l.untouched);
  EXPECT_EQ(l.context, "Xyzzy off");
}

TEST_F(EnglishWordTest, LinkArrayRefusedMeansNoDetection) {
  platform::InjectHeapFailures(0, 1);
  const Lookup l = LookUp("Take", "Take off your coat", 0);
  platform::InjectHeapFailures(0, 0);
  EXPECT_EQ(l.output, WordAnswer("take", kTakeText));
  EXPECT_EQ(l.context, "Take off your coat");
}

TEST_F(EnglishWordTest, ContextWithoutTerminatorIsReadWithinItsBuffer) {
  GuardedBuffer word(kQueryBufferBytes, "take");
  GuardedBuffer context(kContextBufferBytes, std::string(kContextBufferBytes, 'a'), false);
  GuardedBuffer output(64);
  EXPECT_EQ(LookupEnglishWord(gEngine, word.data(), context.data(), 0, output.data(), output.size()), 1);
  EXPECT_EQ(output.Text(), WordAnswer("take", kTakeText));
}

// Damaged links in the word directory file: none may match, and none may
// make the lookup read outside the context.
class DamagedLinkTest : public EnglishWordTest {
 protected:
  // Overwrites the first link of "take" in the word directory file.
  void PatchTakeLink(uint8_t phraseLength, uint32_t phraseOffset) {
    const int32_t index = FindWord(gEngine, "take");
    ASSERT_GE(index, 0);
    const PointerRecord pointer = ReadWordPointer(gEngine, WordOrdinal(gEngine, 4, index));
    ASSERT_EQ(pointer.count, 1);
    const std::string path = folder() + "/" + kWordDirectoryFile;
    std::string bytes = test::ReadFileBytes(path);
    const size_t at = pointer.directoryOffset + kDirectoryRecordBytes;
    ASSERT_LE(at + kPhraseLinkBytes, bytes.size());
    bytes[at + 1] = static_cast<char>(phraseLength);
    EncodeU32(reinterpret_cast<uint8_t*>(&bytes[at + 4]), phraseOffset);
    test::WriteFileBytes(path, bytes);
  }
};

TEST_F(DamagedLinkTest, PhraseOffsetInNoGroupFails) {
  for (uint32_t offset : {0x7FFFFFF0u, 0xFFFFFFFFu}) {
    PatchTakeLink(8, offset);
    const Lookup l = LookUp("take", "take off", 0);
    EXPECT_EQ(l.output, WordAnswer("take", kTakeText)) << offset;
  }
}

TEST_F(DamagedLinkTest, EmptyPhraseLengthFails) {
  // A length of 0 puts the phrase's last byte before the context's start.
  PatchTakeLink(0, 0);
  const Lookup l = LookUp("take", "take off", 0);
  EXPECT_EQ(l.output, WordAnswer("take", kTakeText));
}

}  // namespace
}  // namespace vokadic
