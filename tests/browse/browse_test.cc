// Neighbour and page requests, each on a freshly loaded engine: the
// windows and their clamping, the results, what fits in the destination,
// and which entries each kind of query lists.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "browse_dictionary.h"
#include "vokadic.h"

namespace vokadic::test {
namespace {

struct BrowseCase {
  const char* name;
  std::string source;
  int32_t mode;
  uint32_t bits;
  int32_t size;
  int32_t result;
  std::string text;
};

// The 'b' list holds B(0) .. B(99); B(i) is 3 + i % 7 bytes long.
// "bazz" is no headword and would stand at index 10.
const BrowseCase kCases[] = {
    {"PageAroundIndex10", B(10), 2, 0, 1024, 13, BLines(8, 12)},
    {"PageAtPlaceOfMissingWord", "bazz", 2, 0, 1024, 12, BLines(8, 11)},
    {"PageClampedAtStart", B(1), 3, 0, 1024, 5, BLines(0, 4)},
    {"PageClampedAtEnd", B(99), 2, 0, 1024, kBWords, BLines(97, 99)},
    {"PageOfMissingWordAfterLast", "bzz", 2, 0, 1024, kBWords, BLines(98, 99)},
    {"PageOfHugeHalfWidth", B(50), INT_MAX, 0, 4096, kBWords, BLines(0, 99)},
    // Lines of 9, 10, 11, 5 and 6 bytes: the third and fifth do not fit.
    {"PageSkipsLongEntryKeepsLaterShorter", B(6), 2, 0, 25, 9,
     Lines({B(4), B(5), B(7)})},
    // The shortest line, B(7)'s, takes 3 + 2 bytes and the NUL one more.
    {"PageWhereNothingFits", B(8), 2, 0, 5, 11, ""},
    {"PageLineNeedsRoomForNul", B(8), 2, 0, 6, 11, Lines({B(7)})},

    {"Next", "apple", VOKADIC_MODE_NEXT, 0, 1024, 1, "apply"},
    {"Previous", "apple", VOKADIC_MODE_PREVIOUS, 0, 1024, 1, "ant"},
    {"ModeMinus5IsNext", "apple", -5, 0, 1024, 1, "apply"},
    {"LowestModeIsNext", "apple", INT_MIN, 0, 1024, 1, "apply"},
    {"NextOfMissingWord", "applz", VOKADIC_MODE_NEXT, 0, 1024, 1, "azure"},
    {"PreviousOfMissingWord", "applz", VOKADIC_MODE_PREVIOUS, 0, 1024, 1, "apply"},
    {"PreviousOfFirst", "ant", VOKADIC_MODE_PREVIOUS, 0, 1024, 0, ""},
    {"NextOfLast", "azure", VOKADIC_MODE_NEXT, 0, 1024, 0, ""},
    {"PreviousOfMissingWordBeforeFirst", "aa", VOKADIC_MODE_PREVIOUS, 0, 1024, 0, ""},
    {"NextOfMissingWordAfterLast", "azz", VOKADIC_MODE_NEXT, 0, 1024, 0, ""},
    {"FirstWordOnly", "apple pie", VOKADIC_MODE_NEXT, 0, 1024, 1, "apply"},
    {"QueryCleaned", "(apple),", VOKADIC_MODE_NEXT, 0, 1024, 1, "apply"},

    // An upper-case first letter lists only the headwords that begin
    // with it; the exact find then ignores case.
    {"UpperCaseNext", "Apple", VOKADIC_MODE_NEXT, 0, 1024, 1, "April"},
    {"UpperCasePage", "Apple", 2, 0, 1024, 3, Lines({"Africa", "Apple", "April"})},
    {"ExactFindIgnoresCase", "APPLE", VOKADIC_MODE_NEXT, 0, 1024, 1, "April"},
    // The 19-byte headword is listed, the 20-byte one is not.
    {"NineteenBytesListedTwentyNot", "cat", 5, 0, 1024, 2,
     Lines({"cat", "c" + std::string(18, 'x')})},

    // One to four characters are listed; five and seven are not.
    {"ChineseNext", kZhongGuo, VOKADIC_MODE_NEXT, 0, 1024, 1, kZhongGuoRen},
    {"ChinesePage", kZhongGuo, 5, 0, 1024, 4,
     Lines({kZhong, kZhongGuo, kZhongGuoRen, kZhongHuaRenMin})},
    {"ChineseWordNotCleaned", kZhongGuo + "ab", VOKADIC_MODE_PREVIOUS, 0, 1024, 1,
     kZhongGuo},
    {"ChineseOneByteNext", "\xD6", VOKADIC_MODE_NEXT, 0, 1024, 0, ""},
    {"ChineseOneBytePage", "\xD6", 2, 0, 1024, 0, ""},

    // With the phrase-list flag the source names a phrase of the word's
    // headword; "give and take" does not begin with take and is not listed.
    {"PhraseNext", "take off", VOKADIC_MODE_NEXT, VOKADIC_PHRASE_LIST, 1024, 1,
     "take up"},
    {"PhrasePrevious", "take off", VOKADIC_MODE_PREVIOUS, VOKADIC_PHRASE_LIST, 1024,
     1, "take in"},
    {"PhrasePage", "take off", 3, VOKADIC_PHRASE_LIST, 1024, 5,
     Lines({"take care of", "take in", "take off", "take up", "takeaway food"})},
    {"PhraseOfCapitalisedWord", "Take off", VOKADIC_MODE_NEXT, VOKADIC_PHRASE_LIST,
     1024, 1, "take up"},
    {"PhraseOfUnknownWord", "xyzzy off", 2, VOKADIC_PHRASE_LIST, 1024, 0, ""},
    {"PhraseOfWordWithoutLinks", "apple pie", 2, VOKADIC_PHRASE_LIST, 1024, 0, ""},

    // A query without letters lists nothing.
    {"NoLettersNext", "1998!", VOKADIC_MODE_NEXT, 0, 1024, 0, ""},
    {"NoLettersPage", "1998!", 2, 0, 1024, 0, ""},
    {"EmptyFirstWord", " apple", 2, 0, 1024, 0, ""},
    {"LetterBeginningNoHeadword", "quince", 2, 0, 1024, 0, ""},
};

class BrowseCaseTest : public BrowseTest,
                       public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(BrowseCaseTest, AnswersAsListed) {
  const BrowseCase& c = GetParam();
  const Answer answer = Browse(c.source, c.mode, c.bits, c.size);
  EXPECT_EQ(answer.result, c.result);
  EXPECT_EQ(answer.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Requests, BrowseCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vokadic::test
