// Headword resolution: the form as given, without its final full stop,
// lower-cased, then the three rule families one after another.
#include "morphology/headword.h"

#include <cstring>

#include "morphology/rule_text.h"
#include "store/search.h"

namespace vokadic {
namespace {

// Lower-cases the whole window, terminator and whatever follows it
// included; from the 31st byte on the word keeps its case.
void LowerWindow(char* word) {
  for (int32_t i = 0; i < kWordWindowBytes; ++i) word[i] = FoldCase(word[i]);
}

// Copies `from` up to its terminator, at most `window` bytes, and fills
// the rest of `to`'s `size` bytes with NUL.
void CopyPadded(const char* from, int32_t window, char* to, int32_t size) {
  int32_t i = 0;
  for (; i < window && from[i] != '\0'; ++i) to[i] = from[i];
  for (; i < size; ++i) to[i] = '\0';
}

}  // namespace

int32_t IsLetter(uint8_t c) {
  return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? 1 : 0;
}

int32_t ResolveHeadword(const Dictionary& dictionary, char* word) {
  int32_t index = FindWord(dictionary, word);
  if (index >= 0) return index;

  const size_t length = std::strlen(word);
  if (length > 0 && word[length - 1] == '.') {
    word[length - 1] = '\0';
    index = FindWord(dictionary, word);
    if (index >= 0) return index;
    word[length - 1] = '.';
    LowerWindow(word);
    index = FindWord(dictionary, word);
    if (index >= 0) return index;
    word[length - 1] = '\0';
  }

  LowerWindow(word);
  index = FindWord(dictionary, word);
  if (index >= 0) return index;
  return ReduceWord(dictionary, word);
}

int32_t ReduceWord(const Dictionary& dictionary, char* word) {
  using Rule = int32_t (*)(const Dictionary&, char*);
  // Each family starts again from the word: they are never combined.
  constexpr Rule kRules[] = {StripInflection, StripSuffix, StripPrefix};
  char work[kWorkCopyBytes];
  for (Rule rule : kRules) {
    CopyPadded(word, kWordWindowBytes, work, kWorkCopyBytes);
    const int32_t index = rule(dictionary, work);
    if (index >= 0) {
      // The headword with NUL padding replaces the whole window. The rules
      // leave stale letters behind a shortened string (a rewritten ending,
      // a moved rest), so only the string itself is copied back.
      CopyPadded(work, kWordWindowBytes, word, kWordWindowBytes);
      return index;
    }
  }
  return kNotFound;
}

}  // namespace vokadic
