// The derivational suffix rules: one ending removed or rewritten, chosen
// by the last character.
#include "morphology/headword.h"
#include "morphology/rule_text.h"

namespace vokadic {
namespace {

// The result of one lookup, -1 included.
int32_t LookUp(const RuleText& s) {
  int32_t index = kNotFound;
  Found(s, &index);
  return index;
}

int32_t StripFinalE(RuleText* s) {
  if (EndsWith(*s, "ance") || EndsWith(*s, "ence")) {
    Cut(s, 4);
    return LookUp(*s);
  }
  // 'tive' loses its 't' as well: creative gives creae.
  if (EndsWith(*s, "tive") || EndsWith(*s, "able") || EndsWith(*s, "ible")) {
    ReplaceTail(s, 4, "e");
    return LookUp(*s);
  }
  if (EndsWith(*s, "ize") || EndsWith(*s, "ise")) {
    Cut(s, 3);
    return LookUp(*s);
  }
  return kNotFound;
}

// -tion, rewritten to -te and then narrowed down by the letters before it.
int32_t StripTion(RuleText* s) {
  int32_t index = kNotFound;
  ReplaceTail(s, 4, "te");
  if (Found(*s, &index)) return index;
  const char beforeTe = CharFromEnd(*s, 3);
  if (beforeTe == 'i') {
    Cut(s, 3);
    return LookUp(*s);
  }
  if (EndsWith(*s, "facte")) {
    ReplaceTail(s, 4, "e");
    return LookUp(*s);
  }
  if (beforeTe == 'a') {
    ReplaceTail(s, 3, "e");
    if (Found(*s, &index)) return index;
    if (!EndsWith(*s, "fice")) return kNotFound;
    ReplaceTail(s, 3, "e");
    return LookUp(*s);
  }
  return kNotFound;
}

int32_t StripFinalN(RuleText* s) {
  int32_t index = kNotFound;
  if (EndsWith(*s, "an")) {
    ReplaceTail(s, 2, "e");
    return LookUp(*s);
  }
  if (EndsWith(*s, "sion")) {
    ReplaceTail(s, 4, "d");
    if (Found(*s, &index)) return index;
    Append(s, 'e');
    return LookUp(*s);
  }
  if (EndsWith(*s, "tion")) return StripTion(s);
  return LookUp(*s);
}

// -y, -ify, -ity, -ly, -edly, -ingly, -fully. There is no -ily rule: the
// 'i' left by happily is not turned back into 'y'.
int32_t StripFinalY(RuleText* s) {
  int32_t index = kNotFound;
  Cut(s, 1);
  if (Found(*s, &index)) return index;
  if (EndsWith(*s, "if") || EndsWith(*s, "it")) {
    Cut(s, 2);
    return LookUp(*s);
  }
  if (LastChar(*s) != 'l') return kNotFound;
  Cut(s, 1);
  if (Found(*s, &index)) return index;
  if (EndsWith(*s, "ed")) {
    Cut(s, 2);
    return LookUp(*s);
  }
  if (EndsWith(*s, "ing")) {
    ReplaceTail(s, 3, "e");
    return LookUp(*s);
  }
  if (EndsWith(*s, "ful")) {
    Cut(s, 3);
    return LookUp(*s);
  }
  return kNotFound;
}

// Removes `tail` and looks the rest up, or fails when it is absent.
int32_t StripTail(RuleText* s, const char* tail) {
  if (!EndsWith(*s, tail)) return kNotFound;
  Cut(s, static_cast<int32_t>(std::strlen(tail)));
  return LookUp(*s);
}

}  // namespace

int32_t StripSuffix(const Dictionary& dictionary, char* work) {
  RuleText s = OpenRuleText(dictionary, work);
  if (s.length < kMinRuleLength) return kNotFound;
  switch (LastChar(s)) {
    case 'd':
      return StripTail(&s, "ward");
    case 'e':
      return StripFinalE(&s);
    case 'f':
      return StripTail(&s, "proof");
    case 'l':
      if (!EndsWith(s, "ful") && !EndsWith(s, "cal")) return kNotFound;
      Cut(&s, 3);
      return LookUp(s);
    case 'n':
      return StripFinalN(&s);
    case 'r':
      return StripTail(&s, "or");
    case 's':
      // Any character before 'ess' counts: -less, -ness and the rest.
      if (EndsWith(s, "ess") && s.length > 3) {
        Cut(&s, 4);
        return LookUp(s);
      }
      return LookUp(s);
    case 't':
      return StripTail(&s, "ment");
    case 'y':
      return StripFinalY(&s);
    default:
      return kNotFound;
  }
}

}  // namespace vokadic
