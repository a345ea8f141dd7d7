#include "text/script/phonetic.h"

#include <array>
#include <cstdint>
#include <utility>

namespace vokadic::text {
namespace {

struct Symbol {
  std::string_view xsampa;
  std::string_view ipa;
};

// Multi-character symbols first: a symbol is matched longest first.
constexpr std::array<Symbol, 22> kSymbols = {{
    {"r\\", "ɹ"}, {"@`", "ɚ"}, {"3`", "ɝ"},
    {"{", "æ"}, {"D", "ð"}, {"N", "ŋ"}, {"A", "ɑ"}, {"Q", "ɒ"}, {"O", "ɔ"},
    {"@", "ə"}, {"E", "ɛ"}, {"3", "ɜ"}, {"g", "ɡ"}, {"I", "ɪ"}, {"8", "ɵ"},
    {"S", "ʃ"}, {"U", "ʊ"}, {"V", "ʌ"}, {"Z", "ʒ"}, {"T", "θ"}, {":", "ː"},
    {"\"", "ˈ"},
}};
constexpr Symbol kSecondaryStress = {"%", "ˌ"};

constexpr std::string_view kWordLabel = "单词: ";
constexpr uint8_t kFirstNonAscii = 0x80;

// Whether some symbol (in the direction `from` reads) begins with a byte:
// the bytes that begin none are copied as they are, unsearched.
template <typename From>
std::array<bool, 256> SymbolStarts(From from) {
  std::array<bool, 256> starts{};
  for (const Symbol& symbol : kSymbols) starts[static_cast<uint8_t>(from(symbol).front())] = true;
  starts[static_cast<uint8_t>(from(kSecondaryStress).front())] = true;
  return starts;
}

template <typename From, typename To>
std::string Convert(std::string_view text, From from, To to,
                    const std::array<bool, 256>& starts) {
  std::string out;
  out.reserve(text.size() * 2);
  size_t at = 0;
  while (at < text.size()) {
    if (!starts[static_cast<uint8_t>(text[at])]) {
      out += text[at++];
      continue;
    }
    bool matched = false;
    for (const Symbol& symbol : kSymbols) {
      const std::string_view key = from(symbol);
      if (text.substr(at, key.size()) == key) {
        out += to(symbol);
        at += key.size();
        matched = true;
        break;
      }
    }
    if (!matched) {
      const std::string_view key = from(kSecondaryStress);
      if (text.substr(at, key.size()) == key) {
        out += to(kSecondaryStress);
        at += key.size();
      } else {
        out += text[at++];
      }
    }
  }
  return out;
}

std::string_view XsampaOf(const Symbol& s) { return s.xsampa; }
std::string_view IpaOf(const Symbol& s) { return s.ipa; }

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<uint8_t>(c) >= kFirstNonAscii) return false;
  }
  return true;
}

}  // namespace

std::string XsampaToIpa(std::string_view xsampa) {
  static const std::array<bool, 256> starts = SymbolStarts(XsampaOf);
  return Convert(xsampa, XsampaOf, IpaOf, starts);
}

std::string IpaToXsampa(std::string_view ipa) {
  static const std::array<bool, 256> starts = SymbolStarts(IpaOf);
  return Convert(ipa, IpaOf, XsampaOf, starts);
}

bool RenderPhonetic(std::string* answer, Phonetic* found) {
  const std::string_view text = *answer;
  if (text.substr(0, kWordLabel.size()) != kWordLabel) return false;
  const size_t line_end = text.find('\n');
  if (line_end == std::string_view::npos) return false;
  const std::string_view headword = text.substr(kWordLabel.size(), line_end - kWordLabel.size());
  const size_t open = line_end + 1;
  if (headword.empty() || !IsAscii(headword) || open >= text.size() || text[open] != '[') {
    return false;
  }
  const size_t close = text.find(']', open);
  const size_t next_line = text.find('\n', open);
  if (close == std::string_view::npos || close > next_line || close == open + 1) return false;
  const std::string_view inside = text.substr(open + 1, close - open - 1);
  if (!IsAscii(inside)) return false;
  found->xsampa = std::string(inside);
  found->ipa = XsampaToIpa(inside);
  answer->replace(open + 1, inside.size(), found->ipa);
  return true;
}

}  // namespace vokadic::text
