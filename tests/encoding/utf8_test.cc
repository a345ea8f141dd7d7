#include "encoding/utf8.h"

#include <unicode/utf8.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vokadic::encoding {
namespace {

constexpr size_t kNone = std::string_view::npos;

struct Case {
  const char* name;
  std::string text;
  size_t invalidAt;
};

TEST(Utf8, FindsTheFirstByteThatBeginsNoWellFormedSequence) {
  const std::vector<Case> cases = {
      {"Empty", "", kNone},
      {"Ascii", "take off", kNone},
      {"Chinese", "苹果 apple", kNone},
      {"LowestTwoByte", "\xC2\x80", kNone},
      {"HighestTwoByte", "\xDF\xBF", kNone},
      {"OverlongC0", "a\xC0\x80", 1},
      {"OverlongC1", "\xC1\xBF", 0},
      {"OverlongThreeByte", "\xE0\x9F\xBF", 0},
      {"LowestThreeByte", "\xE0\xA0\x80", kNone},
      {"BelowSurrogates", "\xED\x9F\xBF", kNone},
      {"Surrogate", "x\xED\xA0\x80", 1},
      {"HighestThreeByte", "\xEF\xBF\xBF", kNone},
      {"OverlongFourByte", "\xF0\x8F\xBF\xBF", 0},
      {"LowestFourByte", "\xF0\x90\x80\x80", kNone},
      {"HighestCodePoint", "\xF4\x8F\xBF\xBF", kNone},
      {"PastU10FFFF", "\xF4\x90\x80\x80", 0},
      {"LeadF5", "\xF5\x80\x80\x80", 0},
      {"LoneContinuation", "\x80", 0},
      {"CutShortAtTheEnd", "ab\xE4\xB8", 2},
      {"ContinuationMissing", "\xE4\xB8" "a", 0},
      {"AfterLongAsciiRun", "abcdefghijklmnop\xFF", 16},
      {"AfterAWholeCharacter", "苹\xFF", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindInvalidUtf8(c.text), c.invalidAt) << c.name;
    EXPECT_EQ(IsUtf8(c.text), c.invalidAt == kNone) << c.name;
  }
}

// ICU's reading of a sequence, as the front ends' folding reads text: the
// two must agree on what is well formed.
bool IcuReadsWhole(const std::string& text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

TEST(Utf8, AgreesWithIcuOnEverySequenceOfUpToThreeBytesAndTheFourByteEdges) {
  std::string text;
  for (unsigned a = 0x80; a <= 0xFF; ++a) {
    for (unsigned b = 0; b <= 0xFF; ++b) {
      text = {static_cast<char>(a), static_cast<char>(b)};
      ASSERT_EQ(IsUtf8(text), IcuReadsWhole(text)) << std::hex << a << " " << b;
      if (a < 0xE0) continue;
      for (unsigned c = 0; c <= 0xFF; ++c) {
        text = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
        ASSERT_EQ(IsUtf8(text), IcuReadsWhole(text)) << std::hex << a << " " << b << " " << c;
        if (a < 0xF0) continue;
        for (const unsigned d : {0x7Fu, 0x80u, 0xBFu, 0xC0u}) {
          text.push_back(static_cast<char>(d));
          ASSERT_EQ(IsUtf8(text), IcuReadsWhole(text)) << std::hex << a << " " << b << " " << c << " " << d;
          text.pop_back();
        }
      }
    }
  }
}

TEST(Utf8, NamesCharactersForMessages) {
  struct Named {
    std::string text;
    size_t at;
    std::string name;
  };
  const std::vector<Named> cases = {
      {"a€", 1, "U+20AC '€'"},
      {"k", 0, "U+006B 'k'"},
      {"\x01", 0, "U+0001"},
      {"\x7F", 0, "U+007F"},
      {"𝄞", 0, "U+1D11E '𝄞'"},
  };
  for (const Named& c : cases) EXPECT_EQ(NameCharacterAt(c.text, c.at), c.name) << c.name;
}

TEST(Utf8, LengthsByLeadByte) {
  EXPECT_EQ(Utf8Length('a'), 1u);
  EXPECT_EQ(Utf8Length(0xC2), 2u);
  EXPECT_EQ(Utf8Length(0xE8), 3u);
  EXPECT_EQ(Utf8Length(0xF0), 4u);
  EXPECT_EQ(Utf8Length(0xFF), 1u);  // begins none: stepped over alone
}

}  // namespace
}  // namespace vokadic::encoding
