#include "frontend/text_fold.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace vokadic::frontend {
namespace {

constexpr char32_t kFullWidthFirst = 0xFF01;  // ！
constexpr char32_t kFullWidthLast = 0xFF5E;   // ～
constexpr char32_t kFullWidthOffset = 0xFEE0;
constexpr char32_t kIdeographicSpace = 0x3000;
constexpr char32_t kReplacement = 0xFFFD;
constexpr unsigned char kFirstNonAscii = 0x80;

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < kFirstNonAscii; });
}

char32_t HalfWidth(char32_t c) {
  if (c >= kFullWidthFirst && c <= kFullWidthLast) return c - kFullWidthOffset;
  if (c == kIdeographicSpace) return U' ';
  return c;
}

// What may stand around a word without belonging to it: quotes, stops,
// brackets and spaces (symbols such as the + of "c++" stay).
bool IsSurrounding(char32_t c) {
  return u_isspace(static_cast<UChar32>(c)) || u_ispunct(static_cast<UChar32>(c));
}

void AppendUtf8(char32_t c, std::string* out) {
  char bytes[U8_MAX_LENGTH];
  int32_t length = 0;
  UBool failed = false;
  U8_APPEND(bytes, length, U8_MAX_LENGTH, static_cast<UChar32>(c), failed);
  if (!failed) out->append(bytes, static_cast<size_t>(length));
}

}  // namespace

std::u32string CodePoints(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    out.push_back(c < 0 ? kReplacement : static_cast<char32_t>(c));
  }
  return out;
}

std::string ToUtf8(std::u32string_view chars) {
  std::string out;
  for (const char32_t c : chars) AppendUtf8(c, &out);
  return out;
}

char32_t LowerCase(char32_t c) { return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))); }

std::string FoldLatin(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* decompose = icu::Normalizer2::getNFDInstance(status);
  std::u32string folded;
  for (const char32_t c : CodePoints(text)) {
    const char32_t half = HalfWidth(c);
    // Only Latin letters lose their accents; a mark on anything else stays.
    if (U_SUCCESS(status) && u_getIntPropertyValue(static_cast<UChar32>(half), UCHAR_SCRIPT) ==
                                 USCRIPT_LATIN) {
      icu::UnicodeString parts;
      if (decompose->getDecomposition(static_cast<UChar32>(half), parts)) {
        for (int32_t i = 0; i < parts.length();) {
          const UChar32 part = parts.char32At(i);
          if (u_charType(part) != U_NON_SPACING_MARK) folded.push_back(static_cast<char32_t>(part));
          i += U16_LENGTH(part);
        }
        continue;
      }
    }
    folded.push_back(half);
  }
  return ToUtf8(folded);
}

std::string FoldKey(std::string_view text) {
  std::string latin;
  if (IsAscii(text)) {
    latin.assign(text);
    for (char& c : latin) c = static_cast<char>(LowerCase(static_cast<unsigned char>(c)));
    const auto keep = [](char c) { return !IsSurrounding(static_cast<unsigned char>(c)); };
    const auto first = std::find_if(latin.begin(), latin.end(), keep);
    const auto last = std::find_if(latin.rbegin(), latin.rend(), keep).base();
    return first < last ? std::string(first, last) : std::string();
  }
  std::u32string chars = CodePoints(FoldLatin(text));
  const auto keep = [](char32_t c) { return !IsSurrounding(c); };
  const auto first = std::find_if(chars.begin(), chars.end(), keep);
  const auto last = std::find_if(chars.rbegin(), chars.rend(), keep).base();
  std::u32string out(first, last);
  for (char32_t& c : out) c = LowerCase(c);
  return ToUtf8(out);
}

}  // namespace vokadic::frontend
