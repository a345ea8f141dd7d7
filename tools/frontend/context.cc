#include "frontend/context.h"

#include <cstdint>

namespace vokadic::frontend {
namespace {

constexpr uint8_t kFirstDoubleByte = 0x80;

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsDoubleByteLead(char c) { return static_cast<uint8_t>(c) >= kFirstDoubleByte; }

// ASCII punctuation, the space excluded.
bool IsPunctuation(char c) {
  return c > ' ' && c < 0x7F && !IsAsciiLetterOrDigit(c);
}

// An apostrophe or hyphen between two letters or digits belongs to the
// word (don't, well-known, 3-4).
bool JoinsWord(std::string_view text, size_t at) {
  const char c = text[at];
  if (c != '\'' && c != '-') return false;
  return at > 0 && at + 1 < text.size() && IsAsciiLetterOrDigit(text[at - 1]) &&
         IsAsciiLetterOrDigit(text[at + 1]);
}

}  // namespace

std::string SeparatePunctuation(std::string_view source, size_t limit) {
  size_t rest = source.find(' ');
  if (rest == std::string_view::npos) return std::string(source.substr(0, limit));
  std::string out(source.substr(0, rest));
  // Positions in `out` after which the text may be cut: before each space.
  size_t whole = out.size();
  const auto space = [&out, &whole] {
    whole = out.size();
    out += ' ';
  };
  char previous = ' ';
  for (size_t at = rest; at < source.size(); ++at) {
    const char c = source[at];
    if (IsDoubleByteLead(c) && at + 1 < source.size()) {
      if (previous != ' ' && IsPunctuation(previous)) space();
      out += c;
      out += source[++at];
      previous = 'x';  // a character of a word
    } else {
      const bool punctuation = IsPunctuation(c) && !JoinsWord(source, at);
      const bool previous_punctuation =
          IsPunctuation(previous) && !(at >= 1 && JoinsWord(source, at - 1));
      if (c != ' ' && previous != ' ' && punctuation != previous_punctuation) space();
      if (c == ' ') whole = out.size();
      out += c;
      previous = c;
    }
    if (out.size() > limit) {
      out.resize(whole);
      return out;
    }
  }
  return out;
}

}  // namespace vokadic::frontend
