#include "lookup/translate_query.h"

#include <cstring>

#include "lookup/buffers.h"
#include "lookup/chinese.h"
#include "lookup/english_word.h"
#include "lookup/phrase.h"
#include "lookup/query_text.h"

namespace vokadic {
namespace {

// The related-phrase appendix is tried only when more than this many
// bytes of the destination remain.
constexpr int32_t kRelatedAppendixRoom = 36;

}  // namespace

int32_t TranslateQuery(const Dictionary& dictionary, char* query, char* context,
                       int32_t wholeWord, int32_t related, char* destination,
                       int32_t size, RelatedWindow* window) {
  if (IsChinese(query))
    return LookupChinese(dictionary, query, 0, wholeWord, destination, size);

  // A translation keeps a final full stop (etc.), which resolution may need.
  char cleaned[kMaxCleanedBytes + 1];
  TrimEnd(cleaned, CopyFromFirstLetter(query, cleaned),
          [](uint8_t c) { return IsLetter(c) || c == '.'; });
  std::strcpy(query, cleaned);

  const bool phrase = std::strchr(cleaned, ' ') != nullptr;
  const int32_t result =
      phrase
          ? LookupPhrase(dictionary, query, destination, size)
          : LookupEnglishWord(dictionary, query, context, 0, destination, size);

  if (result != 0 && !phrase && related != 0 &&
      std::strcmp(query, context) == 0) {
    const auto written =
        static_cast<int32_t>(strnlen(destination, static_cast<size_t>(size)));
    if (written + kRelatedAppendixRoom < size)
      AppendRelatedPhrases(dictionary, cleaned, destination + written,
                           size - written, window);
  }
  return result;
}

}  // namespace vokadic
