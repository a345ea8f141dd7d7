// Placeholder until the phrase lookup lands; replace this file.
#include "lookup/phrase.h"
namespace vokadic {
int32_t LookupPhrase(char*, char*, int32_t) { return 0; }
int32_t AppendRelatedPhrases(char*, char*, int32_t) { return 0; }
}  // namespace vokadic
