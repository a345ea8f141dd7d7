// GB2312 decoded by table, as the headword index reads the tables.
#include "text/headwords/headword_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoding/gb2312_decoder.h"
#include "text/script/lookalikes.h"

namespace vokadic::text {
namespace {

std::string ByTable(std::string_view gb2312) {
  std::string out;
  AppendGb2312(gb2312, &out);
  return out;
}

// Every pair of bytes, alone and between ASCII, and a byte short at either
// end: the table must give what the converter gives, damage included, with
// the two look-alike marks shown as the answers show them. The converter
// copies runs of ASCII and converts what lies between them, so the pairs
// stand between runs shorter and longer than those it copies too.
TEST(Gb2312Table, DecodesEveryByteSequenceAsTheConverterDoes) {
  encoding::Gb2312Decoder decoder;
  ASSERT_TRUE(decoder.available());
  const std::string runs[] = {"abc", "abcd", "abcde", std::string(33, 'x')};
  for (unsigned first = 0; first < 256; ++first) {
    for (unsigned second = 0; second < 256; ++second) {
      const std::string pair{static_cast<char>(first), static_cast<char>(second)};
      std::vector<std::string> texts{pair, "a" + pair + "b", pair.substr(1) + "\xB0\xA1" + pair,
                                     "\xB0\xA1" + pair.substr(0, 1)};
      for (const std::string& run : runs) {
        texts.insert(texts.end(), {run + pair + run, pair + run + "\xB0\xA1", run + "\xB0\xA1" + pair});
      }
      for (const std::string& text : texts) {
        ASSERT_EQ(ByTable(text), FromGb2312Forms(decoder.DecodeLeniently(text))) << first << " " << second;
      }
    }
  }
  EXPECT_EQ(ByTable("\xC6\xBB\xB9\xFB"), "苹果");
  EXPECT_EQ(ByTable("\xD1\xC7\xC0\xFA\xC9\xBD\xB4\xF3\xA1\xA4\xC6\xD5"), "亚历山大·普");
  EXPECT_EQ(ByTable("\xA1\xAA"), "—");
}

// Where strict decoding stops, counted in the whole text's bytes however
// the text was split for the converter.
TEST(Gb2312Table, ConverterTellsWhereTheFirstBadByteIsAfterCopiedRuns) {
  encoding::Gb2312Decoder decoder;
  const struct {
    std::string text;
    size_t badAt;
  } cases[] = {
      {"abcdefgh\x80", 8},
      {"abcdefgh\xB0\xA1" "abcdefgh\xB0", 18},
      {"\xB0" "abcdefgh", 0},
      {"ab\xB0\xA1" "abcdefgh\xFF" "abcdefgh", 12},
  };
  for (const auto& c : cases) {
    std::string utf8;
    size_t badAt = 0;
    EXPECT_FALSE(decoder.Decode(c.text, &utf8, &badAt)) << c.text;
    EXPECT_EQ(badAt, c.badAt) << c.text;
    EXPECT_TRUE(utf8.empty());
  }
}

}  // namespace
}  // namespace vokadic::text
