#include "text/match/key_words.h"

#include <utility>

namespace vokadic::match {
namespace {

bool IsSeparator(char32_t c) { return c == U' ' || c == U'-'; }

}  // namespace

bool HasWordAt(std::u32string_view key, std::u32string_view word, WordPlace place) {
  size_t start = 0;
  while (start <= key.size()) {
    size_t end = start;
    while (end < key.size() && !IsSeparator(key[end])) ++end;
    const bool first = start == 0, last = end == key.size();
    if (key.substr(start, end - start) == word &&
        (place == WordPlace::kAny || (place == WordPlace::kFirst && first) ||
         (place == WordPlace::kLast && last))) {
      return true;
    }
    if (place == WordPlace::kFirst) return false;
    start = end + 1;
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
