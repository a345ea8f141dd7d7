#include "text/script/text_fold.h"

#include <unicode/uscript.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

#include "text/script/unicode_functions.h"

namespace vokadic::text {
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

// Han ideographs (the unified blocks and their first extension): no case,
// no accents, never punctuation or space, so folding leaves them alone.
constexpr char32_t kHanExtensionAFirst = 0x3400;
constexpr char32_t kHanExtensionALast = 0x4DBF;
constexpr char32_t kHanFirst = 0x4E00;
constexpr char32_t kHanLast = 0x9FFF;

bool IsHan(char32_t c) {
  return (c >= kHanFirst && c <= kHanLast) || (c >= kHanExtensionAFirst && c <= kHanExtensionALast);
}

// True when `text` is valid UTF-8 of ASCII and Han characters only, as
// most Chinese headwords are.
bool AsciiOrHan(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c < 0 || (c >= static_cast<UChar32>(kFirstNonAscii) && !IsHan(static_cast<char32_t>(c)))) {
      return false;
    }
  }
  return true;
}

char32_t HalfWidth(char32_t c) {
  if (c >= kFullWidthFirst && c <= kFullWidthLast) return c - kFullWidthOffset;
  if (c == kIdeographicSpace) return U' ';
  return c;
}

// The ASCII characters ICU counts as space (its White_Space and the four
// information separators) or punctuation (general category P): what may
// stand around a word. Symbols such as the + of "c++" stay. Written out so
// that ASCII text never needs ICU loaded; a test holds it to ICU.
constexpr char kAsciiSpace[] = "\t\n\v\f\r\x1c\x1d\x1e\x1f ";
constexpr char kAsciiPunctuation[] = "!\"#%&'()*,-./:;?@[\\]_{}";

// What may stand around a word without belonging to it (see above), for
// any character.
bool IsSurrounding(char32_t c);

// What FoldKey does to each ASCII character, worked out once: the lower
// case, and whether it may stand around a word.
struct AsciiFolds {
  char lower[kFirstNonAscii];
  bool surrounding[kFirstNonAscii];
  AsciiFolds() {
    for (char32_t c = 0; c < kFirstNonAscii; ++c) {
      lower[c] = static_cast<char>(c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c);
      surrounding[c] = false;
    }
    for (const char* set : {kAsciiSpace, kAsciiPunctuation}) {
      for (const char* c = set; *c != '\0'; ++c) surrounding[static_cast<unsigned char>(*c)] = true;
    }
  }
};
const AsciiFolds& Ascii() {
  static const AsciiFolds folds;
  return folds;
}

bool IsSurrounding(char32_t c) {
  if (c < kFirstNonAscii) return Ascii().surrounding[c];
  const UnicodeFunctions* icu = Unicode();
  const auto code = static_cast<UChar32>(c);
  return icu != nullptr && (icu->isSpace(code) || icu->isPunct(code));
}

// Room for the canonical decomposition of one Latin letter, in UTF-16.
constexpr int32_t kDecompositionUnits = 32;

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
  AppendCodePoints(text, &out);
  return out;
}

void AppendCodePoints(std::string_view text, std::u32string* out) {
  out->reserve(out->size() + text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    out->push_back(c < 0 ? kReplacement : static_cast<char32_t>(c));
  }
}

std::string ToUtf8(std::u32string_view chars) {
  std::string out;
  for (const char32_t c : chars) AppendUtf8(c, &out);
  return out;
}

char32_t LowerCase(char32_t c) {
  if (c < kFirstNonAscii) return static_cast<unsigned char>(Ascii().lower[c]);
  if (IsHan(c)) return c;
  const UnicodeFunctions* icu = Unicode();
  return icu != nullptr ? static_cast<char32_t>(icu->toLower(static_cast<UChar32>(c))) : c;
}

std::string FoldLatin(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  const UnicodeFunctions* icu = Unicode();
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* decompose = icu != nullptr ? icu->nfdInstance(&status) : nullptr;
  if (decompose == nullptr) status = U_MISSING_RESOURCE_ERROR;
  std::u32string folded;
  for (const char32_t c : CodePoints(text)) {
    if (c < kFirstNonAscii || IsHan(c)) {
      folded.push_back(c);
      continue;
    }
    const char32_t half = HalfWidth(c);
    // Only Latin letters lose their accents; a mark on anything else stays.
    if (U_SUCCESS(status) &&
        icu->intProperty(static_cast<UChar32>(half), UCHAR_SCRIPT) == USCRIPT_LATIN) {
      UChar parts[kDecompositionUnits];
      UErrorCode decomposed = U_ZERO_ERROR;
      const int32_t length = icu->decomposition(decompose, static_cast<UChar32>(half), parts,
                                                kDecompositionUnits, &decomposed);
      if (U_SUCCESS(decomposed) && length >= 0) {
        for (int32_t i = 0; i < length;) {
          UChar32 part = 0;
          U16_NEXT(parts, i, length, part);
          if (icu->charType(part) != U_NON_SPACING_MARK) folded.push_back(static_cast<char32_t>(part));
        }
        continue;
      }
    }
    folded.push_back(half);
  }
  return ToUtf8(folded);
}

std::string FoldKey(std::string_view text) {
  if (IsAscii(text) || AsciiOrHan(text)) {
    // Lower case changes no ASCII character's standing around a word, and
    // folding leaves Han characters (every byte of which is 0x80 or above)
    // alone.
    const AsciiFolds& ascii = Ascii();
    const auto keep = [&ascii](char c) {
      const auto byte = static_cast<unsigned char>(c);
      return byte >= kFirstNonAscii || !ascii.surrounding[byte];
    };
    const auto first = std::find_if(text.begin(), text.end(), keep);
    const auto last = std::find_if(text.rbegin(), text.rend(), keep).base();
    std::string out(first < last ? first : last, last);
    for (char& c : out) {
      if (static_cast<unsigned char>(c) < kFirstNonAscii) c = ascii.lower[static_cast<unsigned char>(c)];
    }
    return out;
  }
  std::u32string chars = CodePoints(FoldLatin(text));
  const auto keep = [](char32_t c) {
    if (c < kFirstNonAscii) return !Ascii().surrounding[c];
    return IsHan(c) || !IsSurrounding(c);
  };
  const auto first = std::find_if(chars.begin(), chars.end(), keep);
  const auto last = std::find_if(chars.rbegin(), chars.rend(), keep).base();
  std::u32string out(first, last);
  for (char32_t& c : out) c = LowerCase(c);
  return ToUtf8(out);
}

}  // namespace vokadic::text
