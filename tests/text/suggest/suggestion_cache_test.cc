// The cache of recent misses' suggestions: the answers it gives are the
// ones ranking gives, its bounds hold, and dictionaries do not share it.
#include "text/suggest/suggestion_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "text/engine/request.h"
#include "support/fixture.h"
#include "writer/link_derivation.h"

namespace vokadic::text {
namespace {

void WriteDictionary(const std::vector<std::string>& words, const std::string& folder) {
  writer::Dictionary d;
  for (const std::string& word : words) d.words.push_back({word, "n. word", {}});
  // 苹果 and 外套 in GB2312.
  d.chinese = {{"\xc6\xbb\xb9\xfb", "apple"}, {"\xcd\xe2\xcc\xd7", "coat"}};
  writer::DeriveLinks(&d);
  test::WriteFixture(d, folder);
}

Reply Miss(const std::string& text, bool whole) {
  Reply reply;
  reply.request = text;
  reply.options.whole = whole;
  return reply;
}

std::vector<std::string> Suggested(LazyHeadwordIndex* headwords, const std::string& text,
                                   bool whole, SuggestionCache* cache, size_t limit = 5) {
  Reply reply = Miss(text, whole);
  AddSuggestions(headwords, limit, &reply, cache);
  return reply.suggestions;
}

class Cached : public ::testing::Test {
 protected:
  Cached() {
    WriteDictionary({"apple", "apply", "ample", "ape", "take", "taken", "tale", "banana"},
                    first_.path());
    WriteDictionary({"apricot", "applet", "tack", "bandana"}, second_.path());
  }
  test::TempDir first_, second_;
};

TEST_F(Cached, GivesWhatRankingGivesAndRanksEachMissOnce) {
  LazyHeadwordIndex headwords(first_.path());
  SuggestionCache cache;
  // Repeats, folded forms of one word, a miss with nothing near, the
  // first word only or the whole text, Chinese.
  const struct {
    const char* text;
    bool whole;
  } misses[] = {{"appel", true},     {"tak", true},      {"appel", true},  {"APPEL", true},
                {"qzxvkj", true},    {"appel pie", false}, {"appel pie", true}, {"苹裹", true},
                {"tak", true},       {"bananna", true},  {"qzxvkj", true}, {"苹裹", true}};
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& miss : misses) {
      const std::vector<std::string> ranked = Suggested(&headwords, miss.text, miss.whole, nullptr);
      EXPECT_EQ(Suggested(&headwords, miss.text, miss.whole, &cache), ranked)
          << miss.text << " pass " << pass;
    }
  }
  // appel, APPEL and "appel pie" read as its first word share a key.
  EXPECT_EQ(cache.size(), 6u);
  EXPECT_EQ(Suggested(&headwords, "appel", true, nullptr),
            (std::vector<std::string>{"apple", "ape", "ample", "apply"}));
}

TEST_F(Cached, DictionariesAndLimitsDoNotShareEntries) {
  LazyHeadwordIndex first(first_.path());
  LazyHeadwordIndex second(second_.path());
  LazyHeadwordIndex both(std::vector<std::string>{first_.path(), second_.path()});
  SuggestionCache cache;
  const std::vector<std::string> fromFirst = Suggested(&first, "appel", true, &cache);
  const std::vector<std::string> fromSecond = Suggested(&second, "appel", true, &cache);
  const std::vector<std::string> fromBoth = Suggested(&both, "appel", true, &cache);
  const std::vector<std::string> fewer = Suggested(&first, "appel", true, &cache, 2);
  EXPECT_EQ(fromSecond, Suggested(&second, "appel", true, nullptr));
  EXPECT_EQ(fromBoth, Suggested(&both, "appel", true, nullptr));
  EXPECT_EQ(fewer, Suggested(&first, "appel", true, nullptr, 2));
  EXPECT_NE(fromFirst, fromSecond);
  EXPECT_NE(fromBoth, fromFirst);
  EXPECT_EQ(fewer.size(), 2u);
  EXPECT_EQ(Suggested(&first, "appel", true, &cache), fromFirst);
  EXPECT_EQ(cache.size(), 4u);
}

TEST(SuggestionCacheBounds, TheLeastRecentlyUsedGoesWhenEntriesOrBytesRunOut) {
  SuggestionCache byEntries(3, kCachedMissBytes);
  for (const char* key : {"a", "b", "c"}) byEntries.Add(key, {std::string(key) + "1"});
  std::vector<std::string> found;
  ASSERT_TRUE(byEntries.Find("a", &found));  // a is now the most recent
  byEntries.Add("d", {"d1"});
  EXPECT_EQ(byEntries.size(), 3u);
  EXPECT_FALSE(byEntries.Find("b", &found));
  for (const char* key : {"a", "c", "d"}) {
    ASSERT_TRUE(byEntries.Find(key, &found)) << key;
    EXPECT_EQ(found, std::vector<std::string>{std::string(key) + "1"});
  }

  const std::string longWord(100, 'x');
  const size_t entryBytes = kCachedEntryOverheadBytes + 1 + kCachedSuggestionOverheadBytes +
                            longWord.size();
  SuggestionCache byBytes(kCachedMisses, 2 * entryBytes + entryBytes / 2);
  for (const char* key : {"p", "q", "r", "s"}) {
    byBytes.Add(key, {longWord});
    EXPECT_LE(byBytes.bytes(), 2 * entryBytes + entryBytes / 2) << key;
  }
  EXPECT_EQ(byBytes.size(), 2u);
  EXPECT_TRUE(byBytes.Find("r", &found));
  EXPECT_TRUE(byBytes.Find("s", &found));
  // Too big for the whole bound: not kept, and what was kept stays.
  byBytes.Add("t", std::vector<std::string>(5, longWord));
  EXPECT_FALSE(byBytes.Find("t", &found));
  EXPECT_EQ(byBytes.size(), 2u);
  // A key added again replaces its entry instead of counting twice.
  byBytes.Add("s", {"short"});
  ASSERT_TRUE(byBytes.Find("s", &found));
  EXPECT_EQ(found, std::vector<std::string>{"short"});
  EXPECT_EQ(byBytes.size(), 2u);
  EXPECT_EQ(byBytes.bytes(), entryBytes + kCachedEntryOverheadBytes + 1 +
                                 kCachedSuggestionOverheadBytes + 5);

  SuggestionCache off(0, 0);
  off.Add("a", {"a1"});
  EXPECT_FALSE(off.Find("a", &found));
}

TEST_F(Cached, ThreadsSharingOneCacheGetTheRankedAnswers) {
  LazyHeadwordIndex headwords(first_.path());
  SuggestionCache cache(4, kCachedMissBytes);  // small: threads also evict each other
  const std::vector<std::string> words = {"appel", "tak", "bananna", "apl", "tael", "xyz"};
  std::vector<std::vector<std::string>> ranked;
  for (const std::string& word : words) ranked.push_back(Suggested(&headwords, word, true, nullptr));
  constexpr int kThreads = 4, kRounds = 50;
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        const size_t w = (round + t) % words.size();
        if (Suggested(&headwords, words[w], true, &cache) != ranked[w]) ++wrong[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
  EXPECT_LE(cache.size(), 4u);
}

}  // namespace
}  // namespace vokadic::text
