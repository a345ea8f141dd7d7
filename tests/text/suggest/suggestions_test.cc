// Suggestions for a miss, ranked over the whole headword list.
#include "text/suggest/suggestions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "text/suggest/count_filter.h"
#include "text/test_random.h"

namespace vokadic::text {
namespace {

HeadwordIndex Index() {
  HeadwordIndex index;
  index.Assign({"apple", "Apple", "apply", "applet", "ape", "banana", "bandanna", "cafe",
                "take", "taken", "takeover", "zebra", "外套", "苹果", "中华", "人民共和国",
                "中华人民共和国", "蒙古人民共和国"});
  return index;
}

struct Case {
  const char* name;
  std::string text;
  size_t limit;
  std::vector<std::string> expected;
};

class Ranking : public ::testing::TestWithParam<Case> {};

TEST_P(Ranking, NearestFirst) {
  const Case& c = GetParam();
  EXPECT_EQ(Suggest(Index(), c.text, c.limit), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Suggestions, Ranking,
    ::testing::Values(
        // One substitution from both; their shared prefix ties, key order decides.
        Case{"CapitalisedMiss", "Applz", 3, {"Apple", "apple", "apply"}},
        // An undoubled letter costs less than the dropped one of "ape".
        Case{"DroppedLetter", "aple", 4, {"Apple", "apple", "ape"}},
        // Undoubling beats the inserted d of bandanna.
        Case{"DoubledLetter", "bananna", 5, {"banana", "bandanna"}},
        Case{"SpacesAroundAHit", "  apple  ", 2, {"Apple", "apple"}},
        Case{"PunctuationAround", "\"zebar!\"", 5, {"zebra"}},
        Case{"SwappedNeighboursAreOneEdit", "tkae", 1, {"take"}},
        Case{"CompletionsByLength", "tak", 3, {"take", "taken", "takeover"}},
        Case{"AccentAndFullWidthFolded", "ＣＡＦÉ", 1, {"cafe"}},
        Case{"ChineseTextBeginsWithAWord", "外套很贵", 5, {"外套"}},
        // A lookup finds Chinese of up to five characters: the headword
        // itself and one two edits away are too long to offer, the word
        // two characters shorter is not.
        Case{"NoChineseTooLongToLookUp", "中华人民共和国", 5, {"人民共和国", "中华"}},
        Case{"FiveChineseCharactersAreOffered", "人民共和国家", 5, {"人民共和国"}},
        Case{"AtMostTheLimit", "apple", 1, {"Apple"}},
        Case{"NothingNear", "xylophone", 5, {}},
        Case{"OnlyPunctuation", " ?! ", 5, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Suggestions, ASwapComesBeforeASubstitution) {
  HeadwordIndex index;
  index.Assign({"shier", "their", "thief", "tier", "weird", "wield", "receive", "relieve"});
  EXPECT_EQ(Suggest(index, "thier", 2), (std::vector<std::string>{"their", "shier"}));
  EXPECT_EQ(Suggest(index, "wierd", 1), (std::vector<std::string>{"weird"}));
  EXPECT_EQ(Suggest(index, "recieve", 1), (std::vector<std::string>{"receive"}));
}

// The search cuts corners (the reach shrinks, keys with another first
// letter are looked up rather than scanned); none may change the answer.
// Over made-up words and slips of them: the first five of a long list must
// be the five asked for.
TEST(Suggestions, TheShortListIsTheHeadOfTheLongOne) {
  TestRandom next{12345};
  const std::string alphabet = "aeioulnrst";  // few letters: many near neighbours
  std::vector<std::string> words;
  for (int i = 0; i < 3000; ++i) {
    std::string word;
    for (uint32_t n = 3 + next(6); n > 0; --n) word += alphabet[next(alphabet.size())];
    words.push_back(word);
  }
  HeadwordIndex index;
  index.Assign(words);
  for (int i = 0; i < 1000; ++i) {
    std::string slip = words[next(words.size())];
    // One slip or two.
    for (uint32_t slips = 1 + next(2); slips > 0 && !slip.empty(); --slips) {
      const size_t at = next(slip.size());
      switch (next(4)) {
        case 0: slip.erase(at, 1); break;
        case 1: slip.insert(at, 1, alphabet[next(alphabet.size())]); break;
        case 2: slip[at] = alphabet[next(alphabet.size())]; break;
        default: if (at + 1 < slip.size()) std::swap(slip[at], slip[at + 1]);
      }
    }
    std::vector<std::string> all = Suggest(index, slip, words.size());
    all.resize(std::min<size_t>(all.size(), 5));
    EXPECT_EQ(Suggest(index, slip, 5), all) << slip;
  }
}

// The whole ranking, worked out plainly: every headword's distance from
// the text (WeightedEditDistance, one edit allowed up to 4 letters, two
// beyond, and as many letters more or fewer), or for a longer one the
// text begins, four for each letter it adds; then by cost, shared ends,
// key. The scan's filters, its lanes and
// its shrinking reach may skip work, never a headword this would show.
std::vector<std::string> PlainRanking(const std::vector<std::string>& words, const std::string& text,
                                      size_t limit) {
  constexpr size_t kEdit = 4, kOneEditUpTo = 4;
  const std::u32string a(text.begin(), text.end());
  const size_t edits = a.size() <= kOneEditUpTo ? 1 : 2;
  const size_t reach = edits * kEdit;
  struct Ranked {
    size_t cost, shared;
    std::string word;
  };
  std::vector<Ranked> ranked;
  for (const std::string& word : std::set<std::string>(words.begin(), words.end())) {
    const std::u32string b(word.begin(), word.end());
    const size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    size_t cost = gap <= edits ? WeightedEditDistance(a, b, reach) : reach + 1;
    if (cost > reach && word.size() > text.size() && word.compare(0, text.size(), text) == 0) {
      cost = (word.size() - text.size()) * kEdit;
    } else if (cost > reach) {
      continue;
    }
    size_t front = 0, back = 0;
    while (front < a.size() && front < b.size() && a[front] == b[front]) ++front;
    while (back < a.size() && back < b.size() && a[a.size() - 1 - back] == b[b.size() - 1 - back]) ++back;
    ranked.push_back(Ranked{cost, front + std::min(back, std::min(a.size(), b.size()) - front), word});
  }
  std::sort(ranked.begin(), ranked.end(), [](const Ranked& x, const Ranked& y) {
    if (x.cost != y.cost) return x.cost < y.cost;
    if (x.shared != y.shared) return x.shared > y.shared;
    return x.word < y.word;
  });
  std::vector<std::string> out;
  for (size_t i = 0; i < ranked.size() && out.size() < limit; ++i) out.push_back(ranked[i].word);
  return out;
}

TEST(Suggestions, SameAsAPlainRankingOfEveryHeadword) {
  // Few letters, many words: thousands of near neighbours to sort out,
  // keys of every length the lanes take and a few past it. Over two
  // letters, keys and texts hold more of one letter than a packed letter
  // count keeps (kMostPackedCount), which the filter must not take for
  // fewer.
  struct Case {
    const char* alphabet;
    uint32_t shortest, spread;
    int words, texts;  // long keys of two letters have many more neighbours to measure
  };
  for (const Case& c : {Case{"aeilnorst", 2, 9, 6000, 600}, Case{"ab", 12, 30, 1500, 150}}) {
    SCOPED_TRACE(c.alphabet);
    TestRandom next{2024};
    const std::string alphabet = c.alphabet;
    std::vector<std::string> words;
    for (int i = 0; i < c.words; ++i) {
      std::string word;
      const uint32_t length = i % 500 == 0 ? 49 + next(4) : c.shortest + next(c.spread);
      while (word.size() < length) word += alphabet[next(alphabet.size())];
      if (next(3) == 0 && word.size() > 2) word[1] = word[0];  // doubled letters
      words.push_back(word);
    }
    HeadwordIndex index;
    index.Assign(words);
    for (int i = 0; i < c.texts; ++i) {
      std::string text = words[next(words.size())];
      for (uint32_t slips = next(3); slips > 0 && text.size() > 1; --slips) {
        const size_t at = next(text.size());
        switch (next(4)) {
          case 0: text.erase(at, 1); break;
          case 1: text.insert(at, 1, i % 2 == 0 ? text[at] : alphabet[next(alphabet.size())]); break;
          case 2: text[at] = alphabet[next(alphabet.size())]; break;
          default: if (at + 1 < text.size()) std::swap(text[at], text[at + 1]);
        }
      }
      if (i % 7 == 0) text.resize(std::min<size_t>(text.size(), 2));  // many completions
      const size_t completions = std::count_if(words.begin(), words.end(), [&](const std::string& w) {
        return w.size() > text.size() && w.compare(0, text.size(), text) == 0;
      });
      if (completions > 64) continue;  // Suggest takes the first 64 in key order only
      for (const size_t limit : {size_t{1}, size_t{5}, size_t{20}}) {
        ASSERT_EQ(Suggest(index, text, limit), PlainRanking(words, text, limit)) << text << " limit " << limit;
      }
    }
  }
}

// The sieve holds only while the lesser of the text's count and a key's
// capped one is exact and a byte sums them: past either, every key of a
// near length is measured.
TEST(CountFilter, HoldsOnlyWhileTheTextsCountsAreExact) {
  const auto letters = [](size_t n) {
    std::u32string text;
    for (size_t i = 0; i < n; ++i) text += static_cast<char32_t>(U'a' + i % 26);
    return text;
  };
  struct Case {
    const char* name;
    std::u32string text;
    bool filters;
    size_t classes;
  };
  const Case cases[] = {
      {"a word", U"apple", true, 4},
      {"a class at the packed cap", std::u32string(kMostPackedCount, U'a'), true, 1},
      {"a class past it", std::u32string(kMostPackedCount + 1, U'a'), false, 1},
      {"as long as a byte sums", letters(kMostCounted), true, 26},
      {"longer", letters(kMostCounted + 1), false, 26},
  };
  for (const Case& c : cases) {
    const CountFilter filter = CountFilterOf(c.text);
    EXPECT_EQ(filter.filters, c.filters) << c.name;
    EXPECT_EQ(filter.classes.size(), c.classes) << c.name;
    size_t counted = 0;
    for (const TextClass& held : filter.classes) counted += held.count;
    if (c.filters) EXPECT_EQ(counted, c.text.size()) << c.name;
  }
}

// The scan passes over a key whose letter counts differ from the text's by
// more than the reach allows: that must never pass over a key in reach.
// Every edit costs at least two units for each count it changes.
TEST(EditDistance, NeverLessThanTwiceTheLetterCountsDiffer) {
  TestRandom next{777};
  const std::u32string alphabet = U"aabbeellst苹果";  // doubled letters are common
  const auto word = [&] {
    std::u32string w;
    for (uint32_t n = next(7); n > 0; --n) w += alphabet[next(alphabet.size())];
    return w;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::u32string a = word();
    std::u32string b = i % 2 == 0 ? word() : a;
    if (i % 2 == 1 && !b.empty()) {
      const size_t at = next(b.size());
      if (next(2) == 0) b.insert(at, 1, b[at]); else b.erase(at, 1);
    }
    uint8_t countsA[kLetterClasses], countsB[kLetterClasses];
    LetterCounts(a.data(), a.size(), countsA);
    LetterCounts(b.data(), b.size(), countsB);
    size_t apart = 0;
    for (size_t c = 0; c < kLetterClasses; ++c) {
      apart += countsA[c] > countsB[c] ? countsA[c] - countsB[c] : countsB[c] - countsA[c];
    }
    constexpr size_t kFarEnough = 1000;
    ASSERT_GE(WeightedEditDistance(a, b, kFarEnough), 2 * apart)
        << std::string(a.begin(), a.end()) << " / " << std::string(b.begin(), b.end());
  }
}

TEST(EditDistance, CountsEachKindOfEditAndStopsPastTheBound) {
  struct Pair {
    std::u32string a, b;
    size_t bound, expected;
  };
  const Pair pairs[] = {{U"apple", U"apple", 8, 0},       {U"apple", U"aple", 8, 2},
                        {U"aple", U"apple", 8, 2},        {U"apple", U"apxle", 8, 4},
                        {U"apple", U"paple", 8, 3},       {U"apple", U"applez", 8, 4},
                        {U"thier", U"their", 8, 3},       {U"abc", U"ca", 12, 12},
                        {U"kitten", U"sitting", 12, 12},  {U"kitten", U"sitting", 11, 12},
                        {U"a", U"abcdef", 8, 9},          {U"", U"ab", 8, 8},
                        {U"bananna", U"banana", 8, 2},    {U"bananna", U"bandanna", 8, 4},
                        {U"苹果", U"平果", 8, 4},
                        // A swap reaches back two rows of the table: the stop past the
                        // bound must look at both.
                        {U"rwoland", U"lowland", 7, 7},   {U"ba", U"ab", 3, 3}};
  for (const Pair& p : pairs) {
    EXPECT_EQ(WeightedEditDistance(p.a, p.b, p.bound), p.expected)
        << std::string(p.a.begin(), p.a.end()) << " / " << std::string(p.b.begin(), p.b.end());
  }
}

}  // namespace
}  // namespace vokadic::text
