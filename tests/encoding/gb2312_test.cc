#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoding/gb2312.h"
#include "encoding/gb2312_decoder.h"
#include "encoding/gb2312_encoder.h"
#include "encoding/gb2312_table.h"

namespace vokadic::encoding {
namespace {

class Gb2312 : public testing::Test {
 protected:
  void SetUp() override {
    if (!encoder_.available() || !decoder_.available()) GTEST_SKIP() << "no GB2312 converter";
  }
  Gb2312Encoder encoder_;
  Gb2312Decoder decoder_;
};

TEST_F(Gb2312, EncodesWhatGb2312HoldsAndNamesWhatItLacks) {
  struct Case {
    const char* name;
    std::string utf8;
    bool encodes;
    std::string result;  // the bytes, or the reason
  };
  const std::vector<Case> cases = {
      {"Ascii", "take off", true, "take off"},
      {"Empty", "", true, ""},
      {"Chinese", "苹果 apple", true, "\xC6\xBB\xB9\xFB apple"},
      {"FirstPair", "\xE3\x80\x80", true, "\xA1\xA1"},  // U+3000
      {"FirstHanzi", "啊", true, "\xB0\xA1"},
      {"LastHanzi", "齄", true, "\xF7\xFE"},
      {"EuroSign", "1 €", false, "character U+20AC '€' has no GB2312 form"},
      {"TradeMark", "Java™", false, "character U+2122 '™' has no GB2312 form"},
      {"MiddleDot", "让·保罗", false, "character U+00B7 '·' has no GB2312 form"},
      {"Traditional", "蘋果", false, "character U+860B '蘋' has no GB2312 form"},
  };
  for (const Case& c : cases) {
    std::string bytes, why;
    EXPECT_EQ(encoder_.Encode(c.utf8, &bytes, &why), c.encodes) << c.name;
    EXPECT_EQ(c.encodes ? bytes : why, c.result) << c.name;
    if (!c.encodes) {
      EXPECT_TRUE(bytes.empty()) << c.name;
    }
  }
}

TEST_F(Gb2312, DecodesAndTellsWhereTheFirstBadByteStands) {
  struct Case {
    const char* name;
    std::string gb2312;
    bool decodes;
    std::string utf8;
    size_t badAt;
  };
  const std::vector<Case> cases = {
      {"Ascii", "apple", true, "apple", 0},
      {"FirstPair", "\xA1\xA1", true, "\xE3\x80\x80", 0},
      {"RowAndCellEdges", "\xB0\xA1\xF7\xFE", true, "啊齄", 0},
      {"CellBelowA1", "\xB0\xA0", false, "", 0},
      {"CellFF", "a\xB0\xFF", false, "", 1},
      {"EmptyRow", "\xAA\xA1", false, "", 0},
      {"RowPastF7", "xy\xF8\xA1", false, "", 2},
      {"CutShort", "ab\xB0", false, "", 2},
      {"LoneHighByte", "\x80", false, "", 0},
      // Past runs of ASCII that are copied rather than converted.
      {"AfterCopiedRuns", "abcdefgh\xB0\xA1ijklmnop\xFF", false, "", 18},
      {"RunsAroundCharacters", "take \xB0\xA1 off \xF7\xFE end", true, "take 啊 off 齄 end", 0},
  };
  for (const Case& c : cases) {
    std::string utf8 = "left over";
    size_t badAt = 99;
    EXPECT_EQ(decoder_.Decode(c.gb2312, &utf8, &badAt), c.decodes) << c.name;
    EXPECT_EQ(utf8, c.utf8) << c.name;
    EXPECT_EQ(badAt, c.badAt) << c.name;
  }
}

TEST_F(Gb2312, LenientDecodingReplacesBadBytesAndPairs) {
  const std::string r(kReplacement);
  struct Case {
    std::string gb2312, shown;
  };
  const std::vector<Case> cases = {
      {"a\xFF\xB0\xA1", "a" + r + "啊"},
      // A row byte before a byte that is no cell: the row byte alone.
      {"\xB0\xA0z", r + r + "z"},
      // An unassigned pair of row bytes: one replacement for the pair.
      {"\xF8\xA1\xB0\xA1", r + "啊"},
      {"end\xB0", "end" + r},
  };
  for (const Case& c : cases) EXPECT_EQ(decoder_.DecodeLeniently(c.gb2312), c.shown);
}

TEST_F(Gb2312, EveryPairThatDecodesEncodesBackToItself) {
  int decoded = 0;
  for (unsigned row = kFirstRowByte; row <= kLastRowByte; ++row) {
    for (unsigned cell = kFirstRowByte; cell <= kLastRowByte; ++cell) {
      const std::string pair = {static_cast<char>(row), static_cast<char>(cell)};
      std::string utf8, back, why;
      size_t badAt = 0;
      if (!decoder_.Decode(pair, &utf8, &badAt)) continue;
      ++decoded;
      ASSERT_TRUE(encoder_.Encode(utf8, &back, &why)) << std::hex << row << " " << cell << ": " << why;
      ASSERT_EQ(back, pair) << std::hex << row << " " << cell;
    }
  }
  // GB2312's 7,445 characters, all of them.
  EXPECT_EQ(decoded, 7445);
}

TEST_F(Gb2312, TableDecodesEveryTwoByteTextAsTheConverterDoes) {
  const Gb2312Table table;
  for (unsigned first = 0; first <= 0xFF; ++first) {
    for (unsigned second = 0; second <= 0xFF; ++second) {
      const std::string text = {static_cast<char>(first), static_cast<char>(second)};
      std::string out;
      table.Append(text, &out);
      ASSERT_EQ(out, decoder_.DecodeLeniently(text)) << std::hex << first << " " << second;
    }
  }
}

TEST_F(Gb2312, TableShowsEachCharacterThroughTheCallersForm) {
  // A form that marks each character it is given, to show it is given one
  // character at a time and never ASCII.
  const Gb2312Table table([](std::string_view utf8) { return std::string(utf8) + "!"; });
  std::string out = "kept ";
  table.Append("a\xB0\xA1\xF7\xFE\xFF", &out);
  EXPECT_EQ(out, "kept a啊!齄!" + std::string(kReplacement));
}

}  // namespace
}  // namespace vokadic::encoding
