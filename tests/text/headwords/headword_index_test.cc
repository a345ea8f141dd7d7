// The headword list read from a dictionary's table files, and the prefix
// and wildcard lists over it.
#include "text/headwords/headword_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "encoding/gb2312_encoder.h"
#include "text/suggest/suggestions.h"
#include "text/script/text_fold.h"
#include "store/format.h"
#include "support/fixture.h"
#include "text/test_random.h"
#include "writer/link_derivation.h"

namespace vokadic::text {
namespace {

std::string Gb(const std::string& utf8) {
  encoding::Gb2312Encoder encoder;
  std::string out, why;
  EXPECT_TRUE(encoder.Encode(utf8, &out, &why)) << why;
  return out;
}

class FromFiles : public ::testing::Test {
 protected:
  FromFiles() {
    writer::Dictionary d;
    d.words = {{"apple", Gb("n. 苹果"), {}}, {"Apple", Gb("n. 公司"), {}},
               {"ape", Gb("n. 猿"), {}},     {"take", Gb("v. 拿"), {}},
               {"tale", Gb("n. 故事"), {}}};
    d.phrases = {{"take off", Gb("脱下")}};
    d.chinese = {{Gb("苹果"), "apple"}, {Gb("外套"), "coat"}};
    writer::DeriveLinks(&d);
    test::WriteFixture(d, dir_.path());
  }
  test::TempDir dir_;
};

TEST_F(FromFiles, HoldsEveryWordAndChineseHeadwordButNoPhrase) {
  HeadwordIndex index;
  std::string error;
  ASSERT_TRUE(index.Load({dir_.path()}, &error)) << error;
  const std::vector<std::string> texts = index.WithPrefix("", SIZE_MAX);
  EXPECT_EQ(texts, (std::vector<std::string>{"ape", "Apple", "apple", "take", "tale", "外套",
                                             "苹果"}));
}

// The Han headwords are read when first needed: each list and suggestion
// that may hold them finds them, from any thread's first call.
TEST_F(FromFiles, HanHeadwordsAreThereWhenFirstAskedFor) {
  const struct {
    const char* name;
    std::function<std::vector<std::string>(const HeadwordIndex&)> ask;
    std::vector<std::string> expected;
  } cases[] = {
      {"prefix", [](const HeadwordIndex& i) { return i.WithPrefix("苹", 10); }, {"苹果"}},
      {"wildcard", [](const HeadwordIndex& i) { return i.Matching("*套", 10); }, {"外套"}},
      {"near", [](const HeadwordIndex& i) { return Suggest(i, "苹過", 5); }, {"苹果"}},
      {"leading", [](const HeadwordIndex& i) { return Suggest(i, "外套很贵", 5); }, {"外套"}},
      {"English only", [](const HeadwordIndex& i) { return i.WithPrefix("ta", 10); },
       {"take", "tale"}}};
  for (const auto& c : cases) {
    HeadwordIndex index;
    std::string error;
    ASSERT_TRUE(index.Load({dir_.path()}, &error)) << error;
    EXPECT_EQ(c.ask(index), c.expected) << c.name;
  }
  HeadwordIndex shared;
  std::string error;
  ASSERT_TRUE(shared.Load({dir_.path()}, &error)) << error;
  std::vector<std::thread> threads;
  std::vector<std::vector<std::string>> found(4);
  for (size_t t = 0; t < found.size(); ++t) {
    threads.emplace_back([&, t] { found[t] = shared.WithPrefix("", 10); });
  }
  for (std::thread& thread : threads) thread.join();
  for (const auto& list : found) EXPECT_EQ(list, found[0]);
  EXPECT_EQ(found[0].size(), 7u);
}

TEST_F(FromFiles, AHeadwordOfTwoFoldersIsListedOnce) {
  HeadwordIndex index;
  std::string error;
  ASSERT_TRUE(index.Load({dir_.path(), dir_.path()}, &error)) << error;
  EXPECT_EQ(index.WithPrefix("", SIZE_MAX), (std::vector<std::string>{"ape", "Apple", "apple",
                                                                       "take", "tale", "外套", "苹果"}));
}

TEST_F(FromFiles, AMissingOrCutTableIsAnErrorOnceAndForAll) {
  test::WriteFileBytes(dir_.File(kWordTableFile), std::string(10, '\0'));
  LazyHeadwordIndex lazy(dir_.path());
  std::string error;
  EXPECT_EQ(lazy.Get(&error), nullptr);
  EXPECT_NE(error.find(kWordTableFile), std::string::npos) << error;
  std::string again;
  EXPECT_EQ(lazy.Get(&again), nullptr);
  EXPECT_EQ(again, error);

  LazyHeadwordIndex nowhere(dir_.File("no-such-folder"));
  EXPECT_EQ(nowhere.Get(&error), nullptr);
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

HeadwordIndex Listed() {
  HeadwordIndex index;
  index.Assign({"apple", "Apple", "apply", "ample", "ape", "appease", "take", "taken", "tale",
                "cafe", "苹果", "苹果树"});
  return index;
}

TEST(Lists, PrefixFoldsCaseAndKeepsKeyOrder) {
  const HeadwordIndex index = Listed();
  EXPECT_EQ(index.WithPrefix("APP", 10),
            (std::vector<std::string>{"appease", "Apple", "apple", "apply"}));
  EXPECT_EQ(index.WithPrefix("tak", 1), (std::vector<std::string>{"take"}));
  EXPECT_EQ(index.WithPrefix("苹果", 10), (std::vector<std::string>{"苹果", "苹果树"}));
  EXPECT_EQ(index.WithPrefix("zz", 10), std::vector<std::string>{});
  // The limit counts only the words kept.
  const auto notAppease = [](std::string_view word) { return word != "appease"; };
  EXPECT_EQ(index.WithPrefix("app", 2, notAppease), (std::vector<std::string>{"Apple", "apple"}));
}

// The range of a group's keys with a prefix, against a look at every key:
// ranges empty, of one key, at either end and long enough for the search
// of its end to take many steps.
TEST(Lists, PrefixRangeIsEveryKeyWithThePrefix) {
  std::vector<std::string> words;
  for (char a = 'a'; a <= 'e'; ++a) {
    for (char b = 'a'; b <= 'z'; ++b) {
      for (char c = 'a'; c <= (a == 'c' ? 'z' : 'b'); ++c) words.push_back(std::string{a, b, c});
    }
  }
  HeadwordIndex index;
  index.Assign(words);
  const NarrowGroup& group = index.Narrow(3);
  ASSERT_EQ(group.size(), words.size());
  for (const std::u32string prefix : {U"", U"a", U"aa", U"aaa", U"aab", U"aac", U"c", U"cz", U"czz",
                                      U"e", U"ez", U"ezb", U"f", U"0", U"ca", U"b"}) {
    size_t from = group.size(), to = 0;
    for (size_t k = 0; k < group.size(); ++k) {
      if (std::u32string(group.Key(k), group.Key(k) + prefix.size()) != prefix) continue;
      from = std::min(from, k);
      to = k + 1;
    }
    const auto [low, high] = PrefixRange(group, prefix);
    EXPECT_EQ(high - low, to > from ? to - from : 0) << std::string(prefix.begin(), prefix.end());
    if (to > from) {
      EXPECT_EQ(low, from) << std::string(prefix.begin(), prefix.end());
    }
  }
}

// The longest beginning any key shares with a text, against a look at
// every key, over words of every length and texts of every kind: one
// found by one search a group must be the longest of all.
TEST(Lists, LongestSharedBeginningIsTheLongestOfAll) {
  TestRandom next{77};
  const std::string alphabet = "abcde";
  std::vector<std::string> words;
  for (int i = 0; i < 2000; ++i) {
    std::string word;
    for (uint32_t n = 1 + next(9); n > 0; --n) word += alphabet[next(5)];
    words.push_back(word);
  }
  words.push_back("中国人");
  words.push_back("abc中");
  HeadwordIndex index;
  index.Assign(words);
  std::vector<std::u32string> keys;
  for (const std::string& w : words) keys.push_back(CodePoints(FoldKey(w)));
  for (int i = 0; i < 500; ++i) {
    std::u32string text = keys[next(keys.size())];
    if (next(2) == 0) text.resize(next(text.size() + 1));
    for (uint32_t n = next(4); n > 0; --n) text += U"abcdez"[next(6)];
    if (i % 50 == 0) text = i % 100 == 0 ? U"中国话" : U"abc中国";
    size_t longest = 0;
    for (const std::u32string& key : keys) {
      const size_t shared = static_cast<size_t>(
          std::mismatch(key.begin(), key.end(), text.begin(), text.end()).first - key.begin());
      longest = std::max(longest, shared);
    }
    EXPECT_EQ(index.LongestSharedBeginning(text), longest) << std::string(text.begin(), text.end());
  }
}

// Enough words, in no order, that each length's keys are sorted by radix
// and the lists merge many lengths: every list must be what sorting the
// folded keys gives.
TEST(Lists, ManyWordsComeOutInKeyOrder) {
  TestRandom next{2024};
  // Two big groups, six characters each: ASCII (keys of eight bytes or
  // less, ordered by their first bytes alone) and Chinese (longer keys,
  // where the first bytes tie); some in capitals, some in quotes.
  const std::vector<std::string> pieces[] = {{"a", "b", "c", "B"}, {"苹", "果", "外", "a"}};
  std::vector<std::string> words;
  for (int i = 0; i < 12000; ++i) {
    std::string word = next(10) == 0 ? "\"" : "";
    for (int n = 0; n < 6; ++n) word += pieces[i % 2][next(4)];
    words.push_back(word);
  }
  HeadwordIndex index;
  index.Assign(words);
  std::vector<std::pair<std::string, std::string>> byKey;
  for (const std::string& word : words) byKey.emplace_back(FoldKey(word), word);
  std::sort(byKey.begin(), byKey.end());
  byKey.erase(std::unique(byKey.begin(), byKey.end()), byKey.end());
  for (const std::string prefix : {"", "b", "ab", "苹"}) {
    std::vector<std::string> expected;
    for (const auto& [key, text] : byKey) {
      if (key.compare(0, prefix.size(), prefix) == 0) expected.push_back(text);
    }
    EXPECT_EQ(index.WithPrefix(prefix, SIZE_MAX), expected) << prefix;
  }
}

TEST(Lists, Wildcards) {
  const HeadwordIndex index = Listed();
  const struct {
    const char* pattern;
    std::vector<std::string> expected;
  } cases[] = {{"app?e", {"Apple", "apple"}},
               {"a*e", {"ample", "ape", "appease", "Apple", "apple"}},
               {"ta[kl]e", {"take", "tale"}},
               {"ta[!k]e", {"tale"}},
               {"ta[a-k]e*", {"take", "taken"}},
               {"*ly", {"apply"}},
               {"Ｃａｆé", {"cafe"}},
               {"苹果?", {"苹果树"}},
               {"*", {"ample", "ape", "appease", "Apple", "apple", "apply", "cafe", "take",
                      "taken", "tale", "苹果", "苹果树"}}};
  for (const auto& c : cases) EXPECT_EQ(index.Matching(c.pattern, 100), c.expected) << c.pattern;
  EXPECT_EQ(index.Matching("a*", 2).size(), 2u);
}

TEST(Lists, AcrossAFirstLetter) {
  HeadwordIndex index;
  index.Assign({"apple", "apply", "Bee", "cab", "cat", "dog", "苹果"});
  const struct {
    const char* word;
    bool after;
    const char* expected;
  } cases[] = {{"apply", true, "cab"},  {"cat", false, "apply"}, {"apple", false, "Bee"},
               {"Bee", true, "apple"},  {"dog", true, ""},       {"Bee", false, ""},
               {"苹果", true, ""},       {"cab", true, "dog"}};
  for (const auto& c : cases) {
    EXPECT_EQ(index.AcrossInitial(c.word, c.after), c.expected) << c.word << " " << c.after;
  }
}

TEST(WildcardMatch, BacktracksOverStars) {
  EXPECT_TRUE(WildcardMatch(U"*a*b*c", U"xxaxxbxxc"));
  EXPECT_FALSE(WildcardMatch(U"*a*b*c", U"xxaxxcxxb"));
  EXPECT_TRUE(WildcardMatch(U"a**", U"a"));
  EXPECT_FALSE(WildcardMatch(U"a?", U"a"));
  EXPECT_FALSE(WildcardMatch(U"[ab", U"a"));
  EXPECT_TRUE(WildcardMatch(U"[ab", U"[ab"));
  EXPECT_TRUE(WildcardMatch(U"[[]x[]]", U"[x]"));
  EXPECT_TRUE(WildcardMatch(U"[]]", U"]"));
}

}  // namespace
}  // namespace vokadic::text
