// Routing of a query to the Chinese, phrase or English word lookup.
#ifndef VOKADIC_ENGINE_TRANSLATE_QUERY_H_
#define VOKADIC_ENGINE_TRANSLATE_QUERY_H_

#include <cstdint>

namespace vokadic {

// `query` is a kQueryBufferBytes buffer, left holding the cleaned query as
// the lookup left it; `context` the kContextBufferBytes context buffer.
int32_t TranslateQuery(char* query, char* context, int32_t wholeWord,
                       int32_t related, char* destination, int32_t size);
// Cleans a browse query (in the first-word buffer) and fills the word list
// with the English or Chinese words that share its first letter.
void FillWordList(char* word);

}  // namespace vokadic

#endif  // VOKADIC_ENGINE_TRANSLATE_QUERY_H_
