#include "text/match/soundex.h"

namespace vokadic::match {
namespace {

constexpr char kVowel = '0';  // separates letters of the same code
constexpr char kSilent = '-';  // h and w: no code, and no separation

// The digit of each letter a to z.
constexpr char kCodes[] = "01230120022455012623010202";
static_assert(sizeof kCodes == 'z' - 'a' + 2);

char CodeOf(char32_t c) {
  if (c == U'h' || c == U'w') return kSilent;
  return kCodes[c - U'a'];
}

bool IsLetter(char32_t c) { return c >= U'a' && c <= U'z'; }

}  // namespace

std::string Soundex(std::u32string_view key) {
  std::string code;
  char previous = 0;
  for (const char32_t c : key) {
    if (!IsLetter(c)) continue;
    const char digit = CodeOf(c);
    if (code.empty()) {
      code += static_cast<char>(c - U'a' + 'A');
      previous = digit;
      continue;
    }
    if (digit == kSilent) continue;
    if (digit != kVowel && digit != previous) code += digit;
    previous = digit;
    if (code.size() == kSoundexLength) break;
  }
  if (!code.empty()) code.resize(kSoundexLength, '0');
  return code;
}

}  // namespace vokadic::match
