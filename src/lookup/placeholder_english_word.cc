// Placeholder until the English word lookup lands; replace this file.
#include "lookup/english_word.h"
namespace vokadic {
int32_t LookupEnglishWord(char*, char*, int32_t, char*, int32_t) { return 0; }
int32_t MatchPhraseInContext(const char*, const char*, int32_t) { return 0; }
}  // namespace vokadic
