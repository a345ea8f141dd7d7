// The phrase lookup called directly: its three forms of the query and the
// size rule of its answer.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine_state.h"
#include "lookup/buffers.h"
#include "lookup/phrase.h"
#include "lookup_fixture.h"
#include "platform/platform.h"

namespace vokadic {
namespace {

using test::GuardedBuffer;
using test::Word;

const std::string kTakeOffGloss = "\xCD\xD1\xCF\xC2";  // 脱下
const std::string kGiveUpGloss = "\xB7\xC5\xC6\xFA";   // 放弃

// The label is 6 bytes and the two line ends 4, so an answer is phrase + gloss + 10 bytes, without
// its NUL.
std::string PhraseAnswer(const std::string& phrase, const std::string& gloss) {
  return test::kPhraseLabelText + phrase + "\r\n" + gloss + "\r\n";
}

writer::Dictionary PhraseDictionary() {
  writer::Dictionary d;
  // "give" must be a word here for "gives up" to be reduced to "give up"; "up" itself has no
  // entry.
  d.words = {Word("take", "t"), Word("off", "o"), Word("give", "g")};
  d.phrases = {{"take off", kTakeOffGloss},
               {"give up", kGiveUpGloss},
               {"no gloss", ""},
               {"long gloss", std::string(300, 'g')}};
  return d;
}

// An empty output is ambiguous by itself: untouched tells "nothing written" from "an empty string
// written".
struct PhraseLookup {
  int32_t result;
  bool untouched;
  std::string output;
  std::string query;
};

PhraseLookup LookUp(const std::string& query, int32_t size = 512) {
  GuardedBuffer queryBuffer(kQueryBufferBytes, query);
  GuardedBuffer output(size);
  PhraseLookup l;
  l.result = LookupPhrase(gEngine, queryBuffer.data(), output.data(), output.size());
  l.untouched = output.Untouched();
  if (!l.untouched) l.output = output.Text();
  l.query = queryBuffer.Text();
  return l;
}

class PhraseTest : public test::LookupTest {
 protected:
  void SetUp() override { Attach(PhraseDictionary()); }
};

struct FormCase {
  const char* name;
  const char* query;
  const char* found;  // the form the answer shows and the query keeps
  const char* gloss;
};

class PhraseFormTest : public PhraseTest,
                       public ::testing::WithParamInterface<FormCase> {};

TEST_P(PhraseFormTest, FoundUnderTheFormWritten) {
  const FormCase& c = GetParam();
  const PhraseLookup l = LookUp(c.query);
  EXPECT_EQ(l.result, 1);
  EXPECT_EQ(l.output, PhraseAnswer(c.found, c.gloss));
  EXPECT_EQ(l.query, c.found);
}

const FormCase kFormCases[] = {
    {"AsGiven", "take off", "take off", "\xCD\xD1\xCF\xC2"},
    {"HeadwordForms", "gives up", "give up", "\xB7\xC5\xC6\xFA"},
    {"SpacesCollapsed", "take   off", "take off", "\xCD\xD1\xCF\xC2"},
    // Normalizing keeps each word's capital; lower-casing finds it.
    {"LowerCase", "Take Off", "take off", "\xCD\xD1\xCF\xC2"},
    {"EmptyGloss", "no gloss", "no gloss", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, PhraseFormTest, ::testing::ValuesIn(kFormCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "Gives In" passes through "Give In" to "give in". No form is in the table, so the query is left
// holding the last one tried.
TEST_F(PhraseTest, NotFoundLeavesOutputUntouchedAndLastFormInQuery) {
  const PhraseLookup l = LookUp("Gives In");
  EXPECT_EQ(l.result, 0);
  EXPECT_TRUE(l.untouched);
  EXPECT_EQ(l.query, "give in");
}

TEST_F(PhraseTest, LowerCaseFormIsSearchedOnlyWhenItDiffers) {
  // Same length as "take off", so every search reads the phrase table.
  const auto opened = [](const char* query) {
    // The counter runs on across lookups, so only the difference around one call counts.
    const uint64_t before = platform::Counters().filesOpened;
    EXPECT_EQ(LookUp(query).result, 0);
    return platform::Counters().filesOpened - before;
  };
  // Already in lower case, this query has no third form to search; the capitals below cost one
  // more file.
  EXPECT_EQ(opened("zzzz yyy"), 2u);
  EXPECT_EQ(opened("ZZZZ YYY"), 3u);
}

TEST_F(PhraseTest, AnswerSizeRule) {
  struct SizeCase {
    const char* query;
    int32_t glossLength;
  };
  for (const SizeCase& c : {SizeCase{"take off", 4}, SizeCase{"no gloss", 0},
                            SizeCase{"long gloss", 300}}) {
    // The 11 is the 6-byte label, two line ends of 2 bytes each and the NUL: "take off" with its
    // 4-byte gloss needs 8 + 4 + 11 = 23.
    const int32_t exact = static_cast<int32_t>(std::string(c.query).size()) + c.glossLength + 11;
    PhraseLookup l = LookUp(c.query, exact);
    EXPECT_EQ(l.result, 1) << c.query;
    // The gloss is not cut: all of it follows the label line.
    EXPECT_EQ(l.output.size(), static_cast<size_t>(exact - 1)) << c.query;

    // One byte short, the phrase is found but does not fit: the result is 0 as for a missing
    // phrase, yet an empty string is written.
    l = LookUp(c.query, exact - 1);
    EXPECT_EQ(l.result, 0) << c.query;
    EXPECT_FALSE(l.untouched) << c.query;
    EXPECT_EQ(l.output, "") << c.query;
  }
  // A single byte has room for the NUL alone.
  const PhraseLookup tiny = LookUp("take off", 1);
  EXPECT_EQ(tiny.result, 0);
  EXPECT_EQ(tiny.output, "");
}

// The size test compares only lengths; here all 300 gloss bytes are compared, in the default
// 512-byte output.
TEST_F(PhraseTest, LongGlossIsDescrambledWhole) {
  const PhraseLookup l = LookUp("long gloss");
  EXPECT_EQ(l.output, PhraseAnswer("long gloss", std::string(300, 'g')));
}

}  // namespace
}  // namespace vokadic
