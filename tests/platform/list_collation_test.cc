// The word list's order and find rule, pinned to what the system's sorted
// list control does under the Chinese code page. This program runs on both
// builds: on Windows against the real control, on POSIX against the list
// that imitates it, so a difference between the two fails here first.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/list_fixture.h"

namespace vokadic::platform {
namespace {

class ListCollation : public ListFixture {
 protected:
  void AddAll(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) ASSERT_GE(ListAdd(list_, text.c_str()), 0) << text;
  }
};

// Every entry differs from every other, so this is the one order a correct
// list can hold, whatever order the entries came in.
const std::vector<std::string> kAscending = {
    "a",
    "a'", "a-",  // a hyphen or apostrophe weighs nothing at first
    "a b", "a\tb", "a\rb",  // white space first
    "a!b", "a\"b", "a#b", "a$b", "a%b", "a&b", "a(b", "a)b", "a*b", "a,b", "a.b", "a/b",
    "a:b", "a;b", "a?b", "a@b", "a[b", "a\\b", "a]b", "a^b", "a_b", "a`b", "a{b", "a|b",
    "a}b", "a~b",
    "a+b", "a<b", "a=b", "a>b",  // then these four
    "a0", "a1", "a9",            // then digits
    "aa", "ab",                  // then letters
    "ab'", "ab-", "a'b", "a-b",  // equal but for them: the later one first
    "abc",
    "a\xB0\xA1",  // a啊: Chinese characters come after every ASCII byte
    "coop", "coop'", "coo-p", "co'op", "co-op", "c-oop", "cooperate",
    "z",
    "\xA6\xC1",  // α: Greek before Chinese
    // Chinese characters of distinct readings: 啊 八 不 中 (GB2312 keeps
    // its first level in order of reading, as the control sorts them)
    "\xB0\xA1", "\xB0\xCB", "\xB2\xBB", "\xD6\xD0",
    "\xD6\xD0\xB9\xFA",  // 中国 after 中
};

TEST_F(ListCollation, PunctuationDigitsLettersAndChineseInTheControlsOrder) {
  std::vector<std::string> shuffled = kAscending;
  std::mt19937 random(7);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  AddAll(shuffled);
  EXPECT_EQ(Entries(), kAscending);
}

TEST_F(ListCollation, BatchAddsLandInTheSameOrder) {
  std::vector<std::string> shuffled = kAscending;
  std::mt19937 random(11);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  std::vector<const char*> texts;
  for (const std::string& text : shuffled) texts.push_back(text.c_str());
  ListAddMany(list_, texts.data(), static_cast<int32_t>(texts.size()));
  EXPECT_EQ(Entries(), kAscending);
}

TEST_F(ListCollation, ExactFindIgnoresLetterCaseOnly) {
  struct Case {
    const char* entry;
    const char* query;
    bool found;
  };
  const Case cases[] = {
      {"Apple", "aPPLE", true},
      {"CO-OP", "co-op", true},
      {"\xA3\xC1", "\xA3\xE1", true},    // full-width Ａ, ａ
      {"\xA6\xA1", "\xA6\xC1", true},    // Greek Α, α
      {"\xA7\xA1", "\xA7\xD1", true},    // Cyrillic А, а
      {"coop", "co-op", false},          // a hyphen still tells texts apart
      {"co'op", "co-op", false},
      {"a", "a'", false},
      {"ab", "a b", false},
      {"\xB0\xA1", "\xB0\xA2", false},   // 啊, 阿: one reading, two words
      {"apple", "apples", false},
  };
  for (const Case& c : cases) {
    ListHandle list = CreateList(nullptr);
    ListAdd(list, "zzz");  // so that the entry is not the only one
    ListAdd(list, c.entry);
    EXPECT_EQ(ListFindExact(list, c.query) >= 0, c.found) << c.entry << " / " << c.query;
    DestroyList(list);
  }
}

TEST_F(ListCollation, EqualEntriesGoInFrontOfTheOneTheBisectionMeets) {
  // The control bisects the list and inserts a text in front of the first
  // equal entry it meets, so which equal entry that is depends on the
  // list's length at the time.
  AddAll({"banana", "Apple", "cherry", "apricot", "Banana"});
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"Apple", "apricot", "Banana", "banana", "cherry"}));

  ListHandle list = CreateList(nullptr);
  const std::vector<std::pair<std::string, int32_t>> adds = {
      {"a", 0},   {"b", 1},   {"c", 2},   {"d", 3},   {"e", 4},   {"f", 5},
      {"g", 6},   {"MAC", 7}, {"Mac", 7}, {"mAc", 7}, {"maC", 7}, {"mac", 8},
      {"MAc", 8}, {"x", 13},  {"y", 14},  {"z", 15},  {"Mac", 7}};
  for (const auto& [text, index] : adds) EXPECT_EQ(ListAdd(list, text.c_str()), index) << text;
  std::vector<std::string> order;
  char text[16];
  for (int32_t i = 7; i < 14; ++i) {
    ListGetText(list, i, text, sizeof text);
    order.emplace_back(text);
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"Mac", "maC", "MAc", "mac", "mAc", "Mac", "MAC"}));
  // The find meets index 1 first and index 0 last; elsewhere the first of
  // the equal run.
  EXPECT_EQ(ListFindExact(list, "MAC"), 7);
  DestroyList(list);
}

TEST_F(ListCollation, ExactFindWrapsToIndexZeroLast) {
  AddAll({"same", "SAME", "Same", "zzz"});
  // 0..2 are the three equal entries: the search starts at 1.
  EXPECT_EQ(ListFindExact(list_, "sAmE"), 1);
  ListDelete(list_, 1);
  ListDelete(list_, 1);
  // Only index 0 matches now: found when the search wraps.
  EXPECT_EQ(ListFindExact(list_, "same"), 0);
}

TEST_F(ListCollation, EmptyTextIsAddedButNeverFound) {
  AddAll({"b", "a"});
  EXPECT_EQ(ListAdd(list_, ""), 0);
  EXPECT_LT(ListFindExact(list_, ""), 0);
  EXPECT_EQ(ListFindExact(list_, "A"), 1);
}

TEST(LowerAnsiCodePage, LowersAsciiAndGb2312LettersButNoTrailByte) {
  struct Case {
    std::string text;
    size_t count;
    std::string lowered;
  };
  const Case cases[] = {
      {"AbZ@[`{", 7, "abz@[`{"},
      {"\xA3\xC1\xA3\xDA\xA3\xE1", 6, "\xA3\xE1\xA3\xFA\xA3\xE1"},  // ＡＺａ → ａｚａ
      {"\xA6\xA1\xA6\xB8", 4, "\xA6\xC1\xA6\xD8"},                  // ΑΩ → αω
      {"\xA7\xA1\xA7\xA7\xA7\xC1", 6, "\xA7\xD1\xA7\xD7\xA7\xF1"},  // АЁЯ → аёя
      {"\xD6\xD0\xB9\xFA", 4, "\xD6\xD0\xB9\xFA"},                  // 中国 as it is
      {"\x81\x41X", 3, "\x81\x41x"},  // the trail byte 'A' belongs to its character
      {"AB\xD6\xD0", 3, "ab\xD6\xD0"},  // a count ending inside a character leaves it
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    LowerAnsi(text.data(), c.count);
    EXPECT_EQ(text, c.lowered) << c.text;
  }
}

}  // namespace
}  // namespace vokadic::platform
