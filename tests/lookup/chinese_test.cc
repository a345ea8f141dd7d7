// The Chinese lookup called directly: the order of its window tries, its
// guards, whole-word mode, and the 10-byte reserve of the entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "lookup/chinese.h"
#include "lookup_fixture.h"
#include "store/format.h"

namespace vokadic {
namespace {

using test::GuardedBuffer;

// Seven distinct characters, named by letters in the cases below.
const std::string kA = "\xD6\xD0";  // 中
const std::string kB = "\xB9\xFA";  // 国
const std::string kC = "\xC8\xCB";  // 人
const std::string kD = "\xC3\xF1";  // 民
const std::string kE = "\xB4\xF3";  // 大
const std::string kF = "\xD1\xA7";  // 学
const std::string kG = "\xC9\xFA";  // 生

// "ACD" -> the GB2312 text of those characters.
std::string Text(const std::string& letters) {
  const std::string* chars[] = {&kA, &kB, &kC, &kD, &kE, &kF, &kG};
  std::string text;
  for (char c : letters) text += *chars[c - 'A'];
  return text;
}

std::string EntryText(const std::string& letters) { return "<" + letters + ">"; }

std::string Entry(const std::string& letters) {
  return test::kWordLabelText + Text(letters) + "\r\n" + EntryText(letters);
}

writer::Dictionary ChineseDictionary(const std::vector<std::string>& words) {
  writer::Dictionary d;
  for (const std::string& w : words) d.chinese.push_back({Text(w), EntryText(w)});
  return d;
}

struct ChineseLookup {
  int32_t result;
  bool untouched;
  std::string output;
};

ChineseLookup LookUp(const std::string& query, int32_t cursor, int32_t wholeWord = 0,
                     int32_t size = 256) {
  GuardedBuffer queryBuffer(static_cast<int32_t>(query.size()) + 1, query);
  GuardedBuffer output(size);
  ChineseLookup l;
  l.result = LookupChinese(gEngine, queryBuffer.data(), cursor, wholeWord, output.data(), size);
  l.untouched = output.Untouched();
  if (!l.untouched) l.output = output.Text();
  EXPECT_TRUE(queryBuffer.Untouched());
  return l;
}

class ChineseTest : public test::LookupTest {};

// Every window of the try table is a dictionary word; each step removes the
// word that answered, and the next try in the order answers instead.
struct OrderCase {
  const char* name;
  const char* query;
  int32_t cursor;
  std::vector<std::string> order;
};

class WindowOrderTest : public ChineseTest,
                        public ::testing::WithParamInterface<OrderCase> {};

TEST_P(WindowOrderTest, TriesInOrderAsGuardsAllow) {
  const OrderCase& c = GetParam();
  std::vector<std::string> words = c.order;
  for (const std::string& expected : c.order) {
    Attach(ChineseDictionary(words));
    const ChineseLookup l = LookUp(Text(c.query), c.cursor);
    EXPECT_EQ(l.result, 1) << expected;
    EXPECT_EQ(l.output, Entry(expected)) << expected;
    words.erase(std::find(words.begin(), words.end(), expected));
  }
  Attach(ChineseDictionary({}));
  const ChineseLookup none = LookUp(Text(c.query), c.cursor);
  EXPECT_EQ(none.result, 0);
  EXPECT_TRUE(none.untouched);
}

const OrderCase kOrderCases[] = {
    // All ten tries, on the fourth character of seven.
    {"CursorOnFourthOfSeven", "ABCDEFG", 6,
     {"ABCD", "BCDE", "CDEF", "DEFG", "BCD", "CDE", "DEF", "CD", "DE", "D"}},
    // Cursor 0: tries 4, 7, 9 and 10 only.
    {"CursorAtStart", "ABCDE", 0, {"ABCD", "ABC", "AB", "A"}},
    // Second character: tries 3, 4, 6, 7, 8, 9 and 10.
    {"CursorOnSecond", "ABCDE", 2, {"ABCD", "BCDE", "ABC", "BCD", "AB", "BC", "B"}},
    // The second byte of a character stands for the character.
    {"CursorOnTrailByte", "ABCDE", 3, {"ABCD", "BCDE", "ABC", "BCD", "AB", "BC", "B"}},
    // The last character: nothing after it.
    {"CursorOnLast", "ABC", 4, {"ABC", "BC", "C"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, WindowOrderTest, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChineseTest, RunBeginsAfterSingleByteText) {
  Attach(ChineseDictionary({"ABC", "AB", "B"}));
  // "xy" then A B C: the cursor on B is the run's second character.
  const ChineseLookup l = LookUp("xy" + Text("ABC"), 4);
  EXPECT_EQ(l.output, Entry("ABC"));
}

TEST_F(ChineseTest, WindowsNeverReachBeforeTheQueryOrPastItsEnd) {
  Attach(ChineseDictionary({"A", "B"}));
  // The window that ends with a character cut by the terminator is odd
  // and found by nothing.
  EXPECT_EQ(LookUp(Text("A"), 2).result, 0);
  // A cursor on the byte after a character is let in, but its windows
  // start on that character's second byte and find nothing.
  const ChineseLookup after = LookUp(Text("AB") + "1", 4);
  EXPECT_EQ(after.result, 0);
  EXPECT_TRUE(after.untouched);
  EXPECT_EQ(LookUp(Text("AB"), 3).output, Entry("B"));
}

TEST_F(ChineseTest, CursorsThatPointAtNoChineseByteFindNothing) {
  Attach(ChineseDictionary({"A", "AB"}));
  struct CursorCase {
    std::string query;
    int32_t cursor;
  };
  const CursorCase cases[] = {
      {Text("AB"), -1},
      {"x" + Text("AB"), 0},   // an ASCII byte not after a Chinese one
      {Text("AB"), 5},         // past the terminator
      {Text("AB"), 1 << 30},
      {"\xD6", 0},             // a lead byte alone: no window can be made
  };
  for (const CursorCase& c : cases) {
    const ChineseLookup l = LookUp(c.query, c.cursor);
    EXPECT_EQ(l.result, 0) << c.cursor;
    EXPECT_TRUE(l.untouched) << c.cursor;
  }
}

TEST_F(ChineseTest, WholeWordModeLooksUpTheWholeQuery) {
  Attach(ChineseDictionary({"A", "AB", "ABCDE"}));
  EXPECT_EQ(LookUp(Text("ABCDE"), 0, 1).output, Entry("ABCDE"));
  EXPECT_EQ(LookUp(Text("AB"), 0, 1).output, Entry("AB"));
  // Window mode on the same query answers with the longest word at the start.
  EXPECT_EQ(LookUp(Text("ABCDE"), 0, 0).output, Entry("AB"));
  // Not a word as a whole, too long, or of odd length: nothing written.
  for (const std::string& query :
       {Text("ABC"), Text("ABCDE") + "x", Text("AB") + "x"}) {
    const ChineseLookup l = LookUp(query, 0, 1);
    EXPECT_EQ(l.result, 0);
    EXPECT_TRUE(l.untouched);
  }
}

TEST_F(ChineseTest, EntryKeepsOutOfTheLastTenBytes) {
  Attach(ChineseDictionary({"AB"}));
  // "单词: " + 4 bytes + "\r\n" is 12 bytes; the text "<AB>" 4 more.
  const std::string label = test::kWordLabelText + Text("AB") + "\r\n";
  struct SizeCase {
    int32_t size;
    int32_t result;
    std::string output;
  };
  const SizeCase cases[] = {
      {27, 1, label + "<AB>"},  // 17 bytes with the NUL, then the reserve
      {26, 1, label},
      {23, 1, label},
      {22, 1, "<AB>"},          // no label; the text fits alone
      {15, 1, "<AB>"},
      {14, 0, ""},
      {10, 0, ""},
      {1, 0, ""},
  };
  for (const SizeCase& c : cases) {
    GuardedBuffer output(c.size);
    EXPECT_EQ(RenderChineseEntry(gEngine, Text("AB").c_str(), output.data(), c.size), c.result) << c.size;
    EXPECT_EQ(output.Text(), c.output) << c.size;
    if (c.size > kChineseOutputReserve) {
      EXPECT_TRUE(output.UntouchedFrom(c.size - kChineseOutputReserve)) << c.size;
    }
  }
}

TEST_F(ChineseTest, WordNotInTableLeavesOutputUntouched) {
  Attach(ChineseDictionary({"AB"}));
  GuardedBuffer output(64);
  EXPECT_EQ(RenderChineseEntry(gEngine, Text("BA").c_str(), output.data(), 64), 0);
  EXPECT_TRUE(output.Untouched());
}

TEST_F(ChineseTest, ShorterWordAnswersWhenLongerDoesNotFit) {
  writer::Dictionary d;
  d.chinese = {{Text("AB"), std::string(40, 'L')}, {Text("A"), "z"}};
  Attach(d);
  // "AB": neither its 12-byte label line nor its 40-byte text fits in 22.
  const ChineseLookup l = LookUp(Text("AB"), 0, 0, 22);
  EXPECT_EQ(l.result, 1);
  EXPECT_EQ(l.output, test::kWordLabelText + Text("A") + "\r\nz");
}

TEST_F(ChineseTest, AnEntryWhoseTextCannotBeReadAnswersOnlyWithItsLabel) {
  Attach(ChineseDictionary({"AB", "A"}));
  std::filesystem::remove(std::filesystem::path(folder()) / kChineseTextFile);
  // Room for the label line of "A" (10 bytes) but not of "AB" (12): the
  // text of "AB" would fit, but nothing of it arrives.
  GuardedBuffer output(22);
  EXPECT_EQ(RenderChineseEntry(gEngine, Text("AB").c_str(), output.data(), 22), 0);
  EXPECT_EQ(output.Text(), "");
  const ChineseLookup l = LookUp(Text("AB"), 0, 0, 22);
  EXPECT_EQ(l.result, 1);
  EXPECT_EQ(l.output, test::kWordLabelText + Text("A") + "\r\n");
}

}  // namespace
}  // namespace vokadic
