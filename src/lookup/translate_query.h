// Routing of a query to the Chinese, phrase or English word lookup.
#ifndef VOKADIC_LOOKUP_TRANSLATE_QUERY_H_
#define VOKADIC_LOOKUP_TRANSLATE_QUERY_H_

#include <cstdint>

#include "lookup/related_window.h"
#include "store/dictionary.h"

namespace vokadic {

// `query` is a kQueryBufferBytes buffer, left holding the cleaned query as
// the lookup left it; `context` the kContextBufferBytes context buffer.
// `window`, when given, is the page of related phrases whose glosses are
// written (AppendRelatedPhrases).
int32_t TranslateQuery(const Dictionary& dictionary, char* query, char* context,
                       int32_t wholeWord, int32_t related, char* destination,
                       int32_t size, RelatedWindow* window = nullptr);

}  // namespace vokadic

#endif  // VOKADIC_LOOKUP_TRANSLATE_QUERY_H_
