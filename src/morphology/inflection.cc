// The inflection rules: plurals and third persons, superlatives,
// comparatives and past forms, -men plurals and -ing forms.
#include "morphology/headword.h"
#include "morphology/rule_text.h"

namespace vokadic {
namespace {

// After an ending and its 'e' are gone: 'i' back to 'y', or a doubled
// final consonant undone. Shared by '-est' and '-er'/'-ed'.
int32_t UndoStemChange(RuleText* s) {
  int32_t index = kNotFound;
  if (LastChar(*s) == 'i') {
    SetLast(s, 'y');
    Found(*s, &index);
    return index;
  }
  if (s->length >= 2 && CharFromEnd(*s, 1) == CharFromEnd(*s, 2)) {
    Cut(s, 1);
    Found(*s, &index);
    return index;
  }
  return kNotFound;
}

// Removes an ending; then, only when an 'e' precedes it, that 'e' too,
// and finally undoes the stem change.
int32_t StripEndingWithE(RuleText* s, int32_t endingLength) {
  int32_t index = kNotFound;
  Cut(s, endingLength);
  if (Found(*s, &index)) return index;
  if (LastChar(*s) != 'e') return kNotFound;
  Cut(s, 1);
  if (Found(*s, &index)) return index;
  return UndoStemChange(s);
}

// -s, -es, -ies, -ves, and -ings.
int32_t StripFinalS(RuleText* s) {
  int32_t index = kNotFound;
  Cut(s, 1);
  if (Found(*s, &index)) return index;
  if (LastChar(*s) == 'e') {
    Cut(s, 1);
    if (Found(*s, &index)) return index;
    if (LastChar(*s) == 'i') {
      SetLast(s, 'y');
      Found(*s, &index);
      return index;
    }
    if (LastChar(*s) == 'v') {
      SetLast(s, 'f');
      if (Found(*s, &index)) return index;
      Append(s, 'e');
      Found(*s, &index);
      return index;
    }
    return kNotFound;
  }
  if (EndsWith(*s, "ing")) {
    Cut(s, 3);
    if (Found(*s, &index)) return index;
    Append(s, 'e');
    Found(*s, &index);
    return index;
  }
  return kNotFound;
}

// -ing: the stem, the stem with 'e', then the stem without a doubled
// final consonant.
int32_t StripIng(RuleText* s) {
  int32_t index = kNotFound;
  if (!EndsWith(*s, "ing")) return kNotFound;
  Cut(s, 3);
  const int32_t stemLength = s->length;
  if (Found(*s, &index)) return index;
  Append(s, 'e');
  if (Found(*s, &index)) return index;
  if (stemLength >= 2 &&
      FoldCase(s->text[stemLength - 1]) == FoldCase(s->text[stemLength - 2])) {
    Cut(s, 2);
    Found(*s, &index);
    return index;
  }
  return kNotFound;
}

}  // namespace

int32_t StripInflection(const Dictionary& dictionary, char* work) {
  RuleText s = OpenRuleText(dictionary, work);
  if (s.length < kMinRuleLength) return kNotFound;
  int32_t index = kNotFound;
  switch (LastChar(s)) {
    case 's':
      return StripFinalS(&s);
    case 't':
      if (CharFromEnd(s, 2) != 's') return kNotFound;
      return StripEndingWithE(&s, 2);
    case 'r':
    case 'd':
      return StripEndingWithE(&s, 1);
    case 'n':
      if (!EndsWith(s, "men")) return kNotFound;
      s.text[s.length - 2] = 'a';
      Found(s, &index);
      return index;
    case 'g':
      return StripIng(&s);
    default:
      return kNotFound;
  }
}

}  // namespace vokadic
