#include "text/search/search_terms.h"

#include <algorithm>
#include <set>

#include "text/script/text_fold.h"

namespace vokadic::search {
namespace {

bool IsHan(char32_t c) {
  constexpr char32_t kUnifiedFirst = 0x4E00, kUnifiedLast = 0x9FFF;
  constexpr char32_t kExtensionAFirst = 0x3400, kExtensionALast = 0x4DBF;
  return (c >= kUnifiedFirst && c <= kUnifiedLast) ||
         (c >= kExtensionAFirst && c <= kExtensionALast);
}

bool IsSenseBreak(char32_t c) {
  return c == U',' || c == U';' || c == U'，' || c == U'；' || c == U'、';
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'　'; }

// Brackets whose contents are no sense: phonetics and field marks in
// square ones, notes in round ones, register marks in angle ones.
char32_t ClosingBracket(char32_t c) {
  switch (c) {
    case U'[': return U']';
    case U'(': return U')';
    case U'（': return U'）';
    case U'<': return U'>';
    case U'【': return U'】';
    default: return 0;
  }
}

std::u32string WithoutBrackets(std::u32string_view line) {
  std::u32string kept;
  std::vector<char32_t> open;  // the closers awaited, innermost last
  for (const char32_t c : line) {
    if (const char32_t closer = ClosingBracket(c)) {
      open.push_back(closer);
    } else if (!open.empty() && c == open.back()) {
      open.pop_back();
      kept.push_back(U' ');
    } else if (open.empty()) {
      kept.push_back(c);
    }
  }
  return kept;
}

std::u32string Trimmed(std::u32string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return std::u32string(text.substr(begin, end - begin));
}

bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// "vt. ", "n. ", "adj. ", "pl. " at the front of a sense.
std::u32string WithoutPartOfSpeech(std::u32string text) {
  constexpr size_t kLongestTag = 6;
  for (;;) {
    text = Trimmed(text);
    size_t letters = 0;
    while (letters < text.size() && IsAsciiLetter(text[letters])) ++letters;
    const bool tag = letters > 0 && letters <= kLongestTag && letters < text.size() &&
                     text[letters] == U'.' &&
                     (letters + 1 == text.size() || IsSpace(text[letters + 1]) ||
                      !IsAsciiLetter(text[letters + 1]));
    if (!tag) return text;
    text.erase(0, letters + 1);
  }
}

void AddSense(std::u32string text, bool leads, std::vector<Sense>* senses) {
  text = WithoutPartOfSpeech(std::move(text));
  if (text.empty()) return;
  Sense sense;
  sense.leads = leads;
  sense.chinese = std::any_of(text.begin(), text.end(), IsHan);
  constexpr std::u32string_view kInfinitive = U"to ";
  if (!sense.chinese && text.starts_with(kInfinitive) && text.size() > kInfinitive.size()) {
    text.erase(0, kInfinitive.size());
  }
  sense.text = text::ToUtf8(Trimmed(text));
  if (!sense.text.empty()) senses->push_back(std::move(sense));
}

}  // namespace

std::vector<Sense> ReadSenses(std::string_view text) {
  std::vector<Sense> senses;
  const std::u32string chars = text::CodePoints(text);
  size_t start = 0;
  while (start <= chars.size()) {
    size_t end = chars.find(U'\n', start);
    if (end == std::u32string::npos) end = chars.size();
    const std::u32string line =
        WithoutBrackets(std::u32string_view(chars).substr(start, end - start));
    size_t from = 0;
    const size_t before = senses.size();
    for (size_t i = 0; i <= line.size(); ++i) {
      if (i == line.size() || IsSenseBreak(line[i])) {
        AddSense(line.substr(from, i - from), senses.size() == before, &senses);
        from = i + 1;
      }
    }
    start = end + 1;
  }
  return senses;
}

std::string SenseKey(std::string_view text) {
  const std::u32string chars = text::CodePoints(text::FoldLatin(text));
  std::u32string key;
  for (const char32_t c : chars) {
    if (IsSpace(c)) {
      if (!key.empty() && key.back() != U' ') key.push_back(U' ');
    } else {
      key.push_back(text::LowerCase(c));
    }
  }
  while (!key.empty() && key.back() == U' ') key.pop_back();
  return text::ToUtf8(key);
}

bool HasHan(std::string_view text) {
  const std::u32string chars = text::CodePoints(text);
  return std::any_of(chars.begin(), chars.end(), IsHan);
}

std::string ChinesePairs(std::string_view text) {
  const std::u32string chars = text::CodePoints(text);
  std::u32string tokens;
  for (size_t i = 0; i + 1 < chars.size(); ++i) {
    if (!IsHan(chars[i]) || !IsHan(chars[i + 1])) continue;
    if (!tokens.empty()) tokens.push_back(U' ');
    tokens.push_back(chars[i]);
    tokens.push_back(chars[i + 1]);
  }
  return text::ToUtf8(tokens);
}

std::string ChineseSingles(std::string_view text) {
  const std::u32string chars = text::CodePoints(text);
  std::set<char32_t> seen;
  std::u32string tokens;
  for (const char32_t c : chars) {
    if (!IsHan(c) || !seen.insert(c).second) continue;
    if (!tokens.empty()) tokens.push_back(U' ');
    tokens.push_back(c);
  }
  return text::ToUtf8(tokens);
}

}  // namespace vokadic::search
