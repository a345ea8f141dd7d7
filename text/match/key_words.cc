#include "text/match/key_words.h"

#include <utility>

namespace vokadic::match {
namespace {

// Words are parted by spaces and by ASCII punctuation (mother-in-law,
// sailor's-choice); letters and digits of any script belong to a word.
bool IsSeparator(char32_t c) {
  constexpr char32_t kFirstNonAscii = 0x80;
  if (c >= kFirstNonAscii) return false;
  const bool letterOrDigit = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
  return !letterOrDigit;
}

}  // namespace

bool HasWordAt(std::u32string_view key, std::u32string_view word, WordPlace place) {
  if (word.empty() || word.size() > key.size()) return false;
  // Where `word` stands whole: at an end of the key or beside a separator
  // (a word may hold separators itself: light-years).
  const auto whole = [&](size_t at) {
    const size_t end = at + word.size();
    return (at == 0 || IsSeparator(key[at - 1])) && (end == key.size() || IsSeparator(key[end]));
  };
  if (place == WordPlace::kFirst) return key.starts_with(word) && whole(0);
  if (place == WordPlace::kLast) return key.ends_with(word) && whole(key.size() - word.size());
  for (size_t at = key.find(word); at != std::u32string_view::npos; at = key.find(word, at + 1)) {
    if (whole(at)) return true;
  }
  return false;
}

bool WithinOneEdit(std::u32string_view a, std::u32string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  size_t head = 0;
  while (head < a.size() && a[head] == b[head]) ++head;
  if (head == a.size()) return true;
  // Past the first difference, the rest must agree once the edit is made.
  const std::u32string_view restA = a.substr(a.size() == b.size() ? head + 1 : head);
  return restA == b.substr(head + 1);
}

}  // namespace vokadic::match
