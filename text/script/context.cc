#include "text/script/context.h"

#include <cstdint>

namespace vokadic::text {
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

// The looked-up word as the engine can read it. Its cleaning drops
// punctuation from the end up to a letter or a full stop, and then only
// that full stop, so a full stop behind other punctuation ("below).",
// "you".") hides the word: such an ending is set apart, all but a full
// stop right after the word ("etc.)." -> "etc. ).").
std::string FirstWord(std::string_view word, size_t limit) {
  size_t end = word.size();
  while (end > 0 && IsPunctuation(word[end - 1])) --end;
  const std::string_view ending = word.substr(end);
  if (end == 0 || ending.find('.', 1) == std::string_view::npos || word.size() + 1 > limit) {
    return std::string(word.substr(0, limit));
  }
  const size_t kept = end + (ending.front() == '.' ? 1 : 0);
  return std::string(word.substr(0, kept)) + ' ' + std::string(word.substr(kept));
}

}  // namespace

std::string SeparatePunctuation(std::string_view source, size_t limit) {
  size_t rest = source.find(' ');
  if (rest == std::string_view::npos) return FirstWord(source, limit);
  std::string out = FirstWord(source.substr(0, rest), limit);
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

}  // namespace vokadic::text
