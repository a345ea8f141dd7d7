// GB2312 decoded by table, as the headword index reads the tables.
#include "frontend/headword_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "audit/gb2312_decoder.h"

namespace vokadic::frontend {
namespace {

std::string ByTable(std::string_view gb2312) {
  std::string out;
  AppendGb2312(gb2312, &out);
  return out;
}

// Every pair of bytes, alone and between ASCII, and a byte short at either
// end: the table must give what the converter gives, damage included.
TEST(Gb2312Table, DecodesEveryByteSequenceAsTheConverterDoes) {
  audit::Gb2312Decoder decoder;
  ASSERT_TRUE(decoder.available());
  for (unsigned first = 0; first < 256; ++first) {
    for (unsigned second = 0; second < 256; ++second) {
      const std::string pair{static_cast<char>(first), static_cast<char>(second)};
      for (const std::string& text : {pair, "a" + pair + "b", pair.substr(1) + "\xB0\xA1" + pair,
                                      "\xB0\xA1" + pair.substr(0, 1)}) {
        ASSERT_EQ(ByTable(text), decoder.DecodeLeniently(text)) << first << " " << second;
      }
    }
  }
  EXPECT_EQ(ByTable("\xC6\xBB\xB9\xFB"), "苹果");
}

}  // namespace
}  // namespace vokadic::frontend
