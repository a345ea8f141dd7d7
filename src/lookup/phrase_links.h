// One pass of the phrase-link tests over a headword's links.
#ifndef VOKADIC_LOOKUP_PHRASE_LINKS_H_
#define VOKADIC_LOOKUP_PHRASE_LINKS_H_

#include <cstdint>

#include "store/dictionary.h"
#include "store/format.h"

namespace vokadic {

// What one pass looks at, and the output its match is written to.
struct LinkScan {
  const Dictionary* dictionary;
  const PhraseLink* links;
  int32_t linkCount;
  // The context as this pass sees it: a kContextBufferBytes buffer whose
  // text is NUL-terminated within it.
  const char* context;
  int32_t cursor;
  // How far into the context a phrase may reach (the caller's text length).
  int32_t contextLength;
  char* output;
  int32_t size;
  // Bytes of the output written so far; grows by the phrase answer.
  int32_t written;
};

// Tries the links from the last to the first; the first that passes every
// test is the match, and its phrase answer is written when it fits.
// Returns 1 when a link matched, fitted or not.
int32_t ScanPhraseLinks(LinkScan* scan);

}  // namespace vokadic

#endif  // VOKADIC_LOOKUP_PHRASE_LINKS_H_
