// In-place edits of a rule function's work copy, and the one lookup the
// rules make. Shared by the inflection, suffix and prefix rules only.
#ifndef VOKADIC_MORPHOLOGY_RULE_TEXT_H_
#define VOKADIC_MORPHOLOGY_RULE_TEXT_H_

#include <cstdint>
#include <cstring>

#include "morphology/headword.h"
#include "store/search.h"

namespace vokadic {

inline constexpr int32_t kNotFound = -1;

// ASCII-only case folding: bytes outside 'A'..'Z' (GB2312 included) stay.
inline char FoldCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A work copy being rewritten: the buffer and its current string length.
struct RuleText {
  // The dictionary whose headwords the rules look for.
  const Dictionary* dictionary;
  char* text;
  int32_t length;
};

// Caps the work copy at the rule window and measures it.
inline RuleText OpenRuleText(const Dictionary& dictionary, char* work) {
  work[kRuleWindowEnd] = '\0';
  return RuleText{&dictionary, work, static_cast<int32_t>(std::strlen(work))};
}

// Last character, folded; NUL for an empty string.
inline char LastChar(const RuleText& s) {
  return s.length > 0 ? FoldCase(s.text[s.length - 1]) : '\0';
}

// Whether the string ends in `tail` (lower-case), comparing folded bytes.
// A tail longer than the string never matches.
inline bool EndsWith(const RuleText& s, const char* tail) {
  const int32_t n = static_cast<int32_t>(std::strlen(tail));
  if (n > s.length) return false;
  const char* at = s.text + s.length - n;
  for (int32_t i = 0; i < n; ++i) {
    if (FoldCase(at[i]) != tail[i]) return false;
  }
  return true;
}

inline bool StartsWith(const RuleText& s, const char* head) {
  const int32_t n = static_cast<int32_t>(std::strlen(head));
  if (n > s.length) return false;
  for (int32_t i = 0; i < n; ++i) {
    if (FoldCase(s.text[i]) != head[i]) return false;
  }
  return true;
}

// The character `back` places before the end (1 = last), folded; NUL when
// the string is too short.
inline char CharFromEnd(const RuleText& s, int32_t back) {
  return back <= s.length ? FoldCase(s.text[s.length - back]) : '\0';
}

// Removes the last `count` characters (count <= length).
inline void Cut(RuleText* s, int32_t count) {
  s->length -= count;
  s->text[s->length] = '\0';
}

// Removes the last `count` characters and writes `with` in their place;
// `with` is never longer than what it replaces.
inline void ReplaceTail(RuleText* s, int32_t count, const char* with) {
  Cut(s, count);
  for (const char* p = with; *p != '\0'; ++p) s->text[s->length++] = *p;
  s->text[s->length] = '\0';
}

// Writes `c` over the terminator and a new terminator behind it. Callers
// only append after removing at least one character, so the string never
// grows past its length on entry.
inline void Append(RuleText* s, char c) {
  s->text[s->length++] = c;
  s->text[s->length] = '\0';
}

inline void SetLast(RuleText* s, char c) { s->text[s->length - 1] = c; }

// Looks the string up; true (with the index) when it is a headword.
inline bool Found(const RuleText& s, int32_t* index) {
  *index = FindWord(*s.dictionary, s.text);
  return *index >= 0;
}

}  // namespace vokadic

#endif  // VOKADIC_MORPHOLOGY_RULE_TEXT_H_
