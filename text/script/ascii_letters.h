// The ASCII letters of English words, apart from the locale: the readings
// of a looked-up word compare and change letter case byte by byte, and a
// GB2312 byte beyond ASCII is never a letter.
#ifndef VOKADIC_TOOLS_FRONTEND_ASCII_LETTERS_H_
#define VOKADIC_TOOLS_FRONTEND_ASCII_LETTERS_H_

#include <algorithm>
#include <string>
#include <string_view>

namespace vokadic::text {

constexpr bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsAsciiLetter(char c) { return IsAsciiUpper(c) || IsAsciiLower(c); }
constexpr char AsciiToUpper(char c) { return IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char AsciiToLower(char c) { return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// `text` with its ASCII capitals in lower case.
inline std::string AsciiLowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), AsciiToLower);
  return out;
}

// True when `text` is one or more ASCII letters and nothing else.
inline bool AllAsciiLetters(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiLetter);
}

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_ASCII_LETTERS_H_
