// Every answer of the SearchWords-level tests, asked again with every
// destination size from 1 to the answer's length + 16. At each size the
// destination must hold exactly what the size rules allow (answer_model.h),
// the call must return what they say, and no byte may be written after the
// answer's NUL, let alone at or past the size.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "browse/browse_dictionary.h"
#include "hardening/answer_model.h"
#include "hardening/sweep_dictionary.h"
#include "support/fixture.h"
#include "vokadic.h"

namespace vokadic::test {
namespace {

// Size for the reference answer. It must exceed the longest answer in Cases(), because the sweep
// takes its upper limit from the text expected at this size.
constexpr int32_t kRoomy = 1 << 16;
// Has to go beyond the 10 bytes that a Chinese entry leaves free at the end of its destination: a
// 16-byte entry comes out whole only from size 16 + 1 + 10 = 27, and its sweep runs on to 32.
constexpr int32_t kSweepPast = 16;
constexpr size_t kGuardBytes = 64;
constexpr char kGuard = '\x5A';
// Marks destination bytes the call left alone. A stray write of this same value cannot be told
// from no write.
constexpr char kUnwritten = '\x7E';

// The dictionary a case runs against. Both hold some of the same entries with different texts
// ("take" and "take off" among them), so a case must name the one its expected answer was built
// from.
enum class Folder { kSweep, kBrowse };

// One request with the rule for its answer. The expected side is a function of the size, not a
// fixed string, since a smaller destination can get a different answer and not just a shorter one:
// a phrase that does not fit gives way to the word's own entry.
struct SweepCase {
  // Becomes part of the gtest test name, so it must be unique in Cases() and hold only letters,
  // digits and underscores.
  const char* name;
  Folder folder;
  std::string source;
  int32_t mode;
  uint32_t options;
  // Called with a destination size, it gives the return value and the text expected there.
  AnswerModel answer;
};

// gtest finds this by argument-dependent lookup; without it, a failing case would be shown as a
// dump of the struct's raw bytes.
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

struct Observed {
  int32_t result;
  // The destination up to its first NUL, or empty when there is no NUL within the size.
  std::string text;
  // Index of the last destination byte the call changed, or -1.
  int64_t lastWritten;
  bool guardsIntact;
};

// Makes one request and records what can be seen from outside. It judges nothing itself, so the
// test can add the size to each failure message.
Observed Ask(const SweepCase& c, int32_t size) {
  // A fresh writable copy for each call: whatever the call does to its source cannot reach the
  // request for the next size.
  std::vector<char> source(c.source.begin(), c.source.end());
  source.push_back('\0');
  // The destination stands between guard bytes.
  const auto bytes = static_cast<size_t>(size);
  // For size 5 this is 64 + 5 + 64 = 133 bytes with the destination at index 64. A write up to 64
  // bytes outside either end still lands in this block, where the guard check sees it.
  std::vector<char> block(kGuardBytes + bytes + kGuardBytes, kGuard);
  char* const destination = block.data() + kGuardBytes;
  std::fill(destination, destination + bytes, kUnwritten);
  Observed o;
  o.result = SearchWords(source.data(), destination, size, c.mode, CallerCode() | c.options);
  const auto guard = [](char b) { return b == kGuard; };
  o.guardsIntact = std::all_of(block.begin(), block.begin() + kGuardBytes, guard) &&
                   std::all_of(destination + bytes, destination + bytes + kGuardBytes, guard);
  o.lastWritten = -1;
  // Runs from the last byte down to index 0; testing before the decrement keeps the unsigned index
  // from wrapping. The first changed byte met is the highest one, and -1 stays if none changed.
  for (size_t i = bytes; i-- > 0;) {
    if (destination[i] != kUnwritten) {
      o.lastWritten = static_cast<int64_t>(i);
      break;
    }
  }
  // The search is bounded by the size, so an answer without a NUL is not read on into the guard
  // bytes.
  const char* end = static_cast<const char*>(std::memchr(destination, '\0', bytes));
  o.text = end != nullptr ? std::string(static_cast<const char*>(destination), end)
                          : std::string();
  return o;
}

// Both ends are included: BRange(8, 12) gives five words.
std::vector<std::string> BRange(int32_t first, int32_t last) {
  std::vector<std::string> words;
  for (int32_t i = first; i <= last; ++i) words.push_back(B(i));
  return words;
}

// Glosses in the browse dictionary follow this pattern, so the expected text can be built from the
// phrase alone.
PhraseGloss BrowsePhrase(const std::string& phrase) { return {phrase, "gloss of " + phrase}; }

std::vector<SweepCase> Cases() {
  const AnswerModel take = WordAnswer("take", sweep::kTake);
  // In the order of the links of "take" in the sweep dictionary. Its link to "not take" is left
  // out because that phrase does not begin with the word.
  const std::vector<PhraseGloss> takeLines = {
      {"take off", sweep::kTakeOff}, {"taken aback", sweep::kTakenAback}, {"take in", sweep::kTakeIn}};
  const std::string zhongGuo = kZhong + sweep::kGuo;
  const std::string zhongGuoRen = zhongGuo + kRen;
  // FirstWritten gets these longest first, as the lookup tries them. "Chinese" alone needs 7 + 1 +
  // 10 = 18 bytes and "China" 16, so at sizes 16 and 17 the shorter word answers.
  const AnswerModel zhong = ChineseEntry(kZhong, "zhong");
  const AnswerModel china = ChineseEntry(zhongGuo, "China");
  const AnswerModel chinese = ChineseEntry(zhongGuoRen, "Chinese");
  const uint32_t whole = VOKADIC_WHOLE_SOURCE;
  const uint32_t related = VOKADIC_RELATED_PHRASES;
  const uint32_t phrases = VOKADIC_PHRASE_LIST;
  const uint32_t translated = VOKADIC_TRANSLATE_NEIGHBOUR;
  const auto S = Folder::kSweep;
  const auto L = Folder::kBrowse;
  // Mode 0 translates, and a positive mode is the half width of a page. Width 2 around index 10
  // lists 8 to 12, and the second argument of Page is the index after the last word, 13. A missing
  // word has no entry of its own, so its place at 10 gives two words before it and two from there
  // on, 8 to 11, then 12. Pages are clamped to the list, and one without words gives 0.
  return {
      // Words.
      {"Word", S, "apple", 0, 0, WordAnswer("apple", sweep::kApple)},
      {"WordWithOptionBits", S, "apple", 0, 0x8000u | 0xFFF00000u, WordAnswer("apple", sweep::kApple)},
      {"WordOfCleanedSource", S, "(apple),", 0, whole, WordAnswer("apple", sweep::kApple)},
      {"WordKeepsFullStop", S, "etc.", 0, whole, WordAnswer("etc.", "\xB5\xC8\xB5\xC8")},
      {"InflectedWholeSource", S, "Running,", 0, whole, WordAnswer("run", "v. \xC5\xDC")},
      {"InflectedFirstWord", S, "Running,", 0, 0, WordAnswer("run", "v. \xC5\xDC")},
      {"EnglishThenChinese", S, "apple" + zhongGuo, 0, whole, WordAnswer("apple", sweep::kApple)},
      {"WordWithoutLinks", S, "coat", 0, 0, WordAnswer("coat", "n. \xCD\xE2\xCC\xD7")},
      {"WordOfTwoWordSource", S, "take it", 0, related, take},
      // Phrases detected in the sentence, and the word answer they fall
      // back to when they do not fit.
      {"PhraseOfFirstWord", S, "look after", 0, 0,
       PhraseInContext({"look after", sweep::kLookAfter}, WordAnswer("look", "v. \xBF\xB4"))},
      {"PhraseInCapitalisedSentence", S, "Take off your coat", 0, related,
       PhraseInContext({"take off", sweep::kTakeOff}, take)},
      {"PhraseOfInflectedWord", S, "gives up", 0, 0,
       PhraseInContext({"give up", sweep::kGiveUp}, WordAnswer("give", "v. \xB8\xF8"))},
      {"PhraseWithGlossCut", S, "long gloss", 0, 0,
       PhraseInContext({"long gloss", sweep::kLongGloss}, WordAnswer("long", "adj. long"))},
      // The related phrases appendix.
      {"RelatedPhrases", S, "take", 0, related, WithRelated(take, takeLines)},
      {"RelatedPhrasesOfCapitalisedWord", S, "Take", 0, related, WithRelated(take, takeLines)},
      {"RelatedPhrasesOfInflectedWord", S, "taking", 0, related, WithRelated(take, takeLines)},
      {"RelatedWithEmptyGloss", S, "run", 0, related,
       WithRelated(WordAnswer("run", "v. \xC5\xDC"), {{"run away", "A"}, {"run up", ""}})},
      {"RelatedWithGlossCut", S, "long", 0, related,
       WithRelated(WordAnswer("long", "adj. long"), {{"long gloss", sweep::kLongGloss}})},
      {"RelatedNoneBeginWithTheWord", S, "up", 0, related, WordAnswer("up", "adv. up")},
      // The phrase lookup.
      {"PhraseLookup", S, "look after", 0, whole, PhraseLookup({"look after", sweep::kLookAfter})},
      {"PhraseLookupNormalized", S, "gives up", 0, whole, PhraseLookup({"give up", sweep::kGiveUp})},
      {"PhraseLookupLowerCased", S, "Take Off", 0, whole, PhraseLookup({"take off", sweep::kTakeOff})},
      {"PhraseLookupEmptyGloss", S, "no gloss", 0, whole, PhraseLookup({"no gloss", ""})},
      {"PhraseLookupLongGloss", S, "long gloss", 0, whole, PhraseLookup({"long gloss", sweep::kLongGloss})},
      // Chinese: the longest word at the start that fits, or the whole text.
      {"ChineseLongestAtStart", S, zhongGuoRen + sweep::kMin, 0, 0, FirstWritten({chinese, china, zhong})},
      {"ChineseThenEnglish", S, zhongGuo + "apple", 0, 0, FirstWritten({china, zhong})},
      {"ChineseWholeWord", S, zhongGuo, 0, whole, china},
      {"ChineseLongTextFallsBack", S, sweep::kDa + sweep::kXue, 0, 0,
       FirstWritten({ChineseEntry(sweep::kDa + sweep::kXue, std::string(40, 'L')), ChineseEntry(sweep::kDa, "z")})},
      {"ChineseWholeWordNotAWord", S, zhongGuoRen + sweep::kMin, 0, whole, Nothing()},
      {"ChineseOddLength", S, zhongGuo + "\xC6", 0, whole, Nothing()},
      {"NoLetters", S, "1998!", 0, whole, Nothing()},
      {"EmptyFirstWord", S, "  apple", 0, 0, Nothing()},
      {"UnknownWord", S, "xyzzy", 0, 0, Nothing()},

      // Pages. B(i) stands at index i of the 'b' list; "bazz" would stand
      // at index 10.
      {"PageAroundIndex10", L, B(10), 2, 0, Page(BRange(8, 12), 13)},
      {"PageAtPlaceOfMissingWord", L, "bazz", 2, 0, Page(BRange(8, 11), 12)},
      {"PageClampedAtStart", L, B(1), 3, 0, Page(BRange(0, 4), 5)},
      {"PageClampedAtEnd", L, B(99), 2, 0, Page(BRange(97, 99), kBWords)},
      {"PageOfMissingWordAfterLast", L, "bzz", 2, 0, Page(BRange(98, 99), kBWords)},
      {"PageOfHugeHalfWidth", L, B(50), INT_MAX, 0, Page(BRange(0, 99), kBWords)},
      {"PageOfMixedLengths", L, B(6), 2, 0, Page(BRange(4, 8), 9)},
      {"UpperCasePage", L, "Apple", 2, 0, Page({"Africa", "Apple", "April"}, 3)},
      {"NineteenBytesListed", L, "cat", 5, 0, Page({"cat", "c" + std::string(18, 'x')}, 2)},
      {"ChinesePage", L, kZhongGuo, 5, 0,
       Page({kZhong, kZhongGuo, kZhongGuoRen, kZhongHuaRenMin}, 4)},
      {"PhrasePage", L, "take off", 3, phrases,
       Page({"take care of", "take in", "take off", "take up", "takeaway food"}, 5)},
      {"PhrasePageOfUnknownWord", L, "xyzzy off", 2, phrases, Page({}, 0)},
      {"PageWithoutLetters", L, "1998!", 2, 0, Page({}, 0)},
      {"PageOfLetterBeginningNoHeadword", L, "quince", 2, 0, Page({}, 0)},
      // Neighbours.
      {"Next", L, "apple", VOKADIC_MODE_NEXT, 0, Neighbour("apply")},
      {"Previous", L, "apple", VOKADIC_MODE_PREVIOUS, 0, Neighbour("ant")},
      {"ModeMinus5IsNext", L, "apple", -5, 0, Neighbour("apply")},
      {"LowestModeIsNext", L, "apple", INT_MIN, 0, Neighbour("apply")},
      {"NextOfMissingWord", L, "applz", VOKADIC_MODE_NEXT, 0, Neighbour("azure")},
      {"PreviousOfMissingWord", L, "applz", VOKADIC_MODE_PREVIOUS, 0, Neighbour("apply")},
      {"PreviousOfFirst", L, "ant", VOKADIC_MODE_PREVIOUS, 0, Nothing()},
      {"NextOfLast", L, "azure", VOKADIC_MODE_NEXT, 0, Nothing()},
      {"NeighbourOfFirstWord", L, "apple pie", VOKADIC_MODE_NEXT, 0, Neighbour("apply")},
      {"NeighbourOfCleanedQuery", L, "(apple),", VOKADIC_MODE_NEXT, 0, Neighbour("apply")},
      {"UpperCaseNext", L, "Apple", VOKADIC_MODE_NEXT, 0, Neighbour("April")},
      {"LongestListedNeighbour", L, "cat", VOKADIC_MODE_NEXT, 0,
       Neighbour("c" + std::string(18, 'x'))},
      {"ChineseNext", L, kZhongGuo, VOKADIC_MODE_NEXT, 0, Neighbour(kZhongGuoRen)},
      {"ChineseNotCleaned", L, kZhongGuo + "ab", VOKADIC_MODE_PREVIOUS, 0, Neighbour(kZhongGuo)},
      {"PhraseNext", L, "take off", VOKADIC_MODE_NEXT, phrases, Neighbour("take up")},
      {"PhrasePrevious", L, "take off", VOKADIC_MODE_PREVIOUS, phrases, Neighbour("take in")},
      // Translated neighbours answer as their translations do.
      {"TranslatedNext", L, "apple", VOKADIC_MODE_NEXT, translated,
       WordAnswer("apply", "text of apply")},
      {"TranslatedPrevious", L, "apple", VOKADIC_MODE_PREVIOUS, translated,
       WordAnswer("ant", "text of ant")},
      {"TranslatedPhrase", L, "take off", VOKADIC_MODE_NEXT, phrases | translated,
       PhraseLookup(BrowsePhrase("take up"))},
      {"TranslatedWithRelated", L, "tab", VOKADIC_MODE_NEXT, translated | related,
       WithRelated(WordAnswer("take", "text of take"),
                   {BrowsePhrase("take off"), BrowsePhrase("take up"),
                    BrowsePhrase("take care of"), BrowsePhrase("takeaway food"),
                    BrowsePhrase("take in")})},
      {"TranslatedChinese", L, kZhongGuo, VOKADIC_MODE_NEXT, translated,
       ChineseEntry(kZhongGuoRen, "text")},
      {"TranslatedNone", L, "ant", VOKADIC_MODE_PREVIOUS, translated, Nothing()},
  };
}

// Runs once for each case and keeps totals over all of them.
class SizeSweepTest : public ::testing::TestWithParam<SweepCase> {
 protected:
  // gtest calls this once, after the suite's last case, so the totals are complete; under a filter
  // they cover just the cases that ran.
  static void TearDownTestSuite() {
    std::printf("size sweep: %llu requests over %llu answers\n",
                static_cast<unsigned long long>(requests_),
                static_cast<unsigned long long>(answers_));
  }
  // Static because gtest builds a new fixture object for each case, and ordinary members would
  // start from zero every time.
  static uint64_t requests_;
  static uint64_t answers_;
};

uint64_t SizeSweepTest::requests_ = 0;
uint64_t SizeSweepTest::answers_ = 0;

// Checks the answer at a roomy size first, then repeats the request at each smaller size and a
// little beyond, comparing every result with the model's answer for that size.
TEST_P(SizeSweepTest, EverySizeGetsWhatTheRulesAllow) {
  const SweepCase& c = GetParam();
  // Each case starts as a loaded library does; the sweep's repeated
  // requests then go on with the word list the first one filled.
  AttachedEngine engine(c.folder == Folder::kSweep ? SweepDictionaryDir()
                                                   : BrowseDictionaryDir());
  const Expected roomy = c.answer(kRoomy);
  const Observed full = Ask(c, kRoomy);
  // These two stop the case: if the full answer is already wrong, a sweep measured by its length
  // would only repeat the failure.
  ASSERT_EQ(full.result, roomy.result);
  ASSERT_EQ(full.text, roomy.text);
  ++answers_;

  // For "apple" the answer is 13 bytes of label line and 7 of text, so sizes 1 to 36 are tried. A
  // case that expects nothing still gets 1 to 16.
  const auto last = static_cast<int32_t>(roomy.text.size()) + kSweepPast;
  for (int32_t size = 1; size <= last; ++size) {
    const Expected expected = c.answer(size);
    const Observed o = Ask(c, size);
    ++requests_;
    EXPECT_TRUE(o.guardsIntact) << "size " << size;
    EXPECT_EQ(o.result, expected.result) << "size " << size;
    EXPECT_EQ(o.text, expected.text) << "size " << size;
    // Nothing after the answer's NUL: no stray or undefined bytes.
    EXPECT_LE(o.lastWritten, static_cast<int64_t>(o.text.size())) << "size " << size;
    // The checks above do not return, so the first bad size is reported in full before the sweep
    // ends; later sizes would mostly repeat it.
    if (HasFailure()) break;
  }
}

// gtest calls Cases() while registering tests in InitGoogleTest, after the namespace-scope strings
// it uses have been constructed.
INSTANTIATE_TEST_SUITE_P(Answers, SizeSweepTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vokadic::test
