#include "engine/translate_query.h"

#include <cstring>

#include "browse/browse.h"
#include "lookup/buffers.h"
#include "lookup/chinese.h"
#include "lookup/english_word.h"
#include "lookup/phrase.h"
#include "morphology/headword.h"
#include "store/format.h"

namespace vokadic {
namespace {

// The related-phrase appendix is tried only when more than this many
// bytes of the destination remain.
constexpr int32_t kRelatedAppendixRoom = 36;

bool IsChinese(const char* text) {
  return static_cast<uint8_t>(text[0]) >= kChineseLeadByte;
}

// Copies at most kMaxCleanedBytes of `query`, from its first letter on,
// into `cleaned` (kMaxCleanedBytes + 1 bytes); returns the copy's length.
size_t CopyFromFirstLetter(const char* query, char* cleaned) {
  while (*query != '\0' && !IsLetter(static_cast<uint8_t>(*query))) ++query;
  const size_t length = strnlen(query, kMaxCleanedBytes);
  std::memcpy(cleaned, query, length);
  cleaned[length] = '\0';
  return length;
}

// Drops trailing bytes until `keep` accepts one.
template <typename Keep>
void TrimEnd(char* text, size_t length, Keep keep) {
  while (length > 0 && !keep(static_cast<uint8_t>(text[length - 1]))) --length;
  text[length] = '\0';
}

}  // namespace

int32_t TranslateQuery(char* query, char* context, int32_t wholeWord,
                       int32_t related, char* destination, int32_t size) {
  if (IsChinese(query))
    return LookupChinese(query, 0, wholeWord, destination, size);

  // A translation keeps a final full stop (etc.), which resolution may need.
  char cleaned[kMaxCleanedBytes + 1];
  TrimEnd(cleaned, CopyFromFirstLetter(query, cleaned),
          [](uint8_t c) { return IsLetter(c) || c == '.'; });
  std::strcpy(query, cleaned);

  const bool phrase = std::strchr(cleaned, ' ') != nullptr;
  const int32_t result = phrase
      ? LookupPhrase(query, destination, size)
      : LookupEnglishWord(query, context, 0, destination, size);

  if (result != 0 && !phrase && related != 0 &&
      std::strcmp(query, context) == 0) {
    const auto written =
        static_cast<int32_t>(strnlen(destination, static_cast<size_t>(size)));
    if (written + kRelatedAppendixRoom < size)
      AppendRelatedPhrases(cleaned, destination + written, size - written);
  }
  return result;
}

void FillWordList(char* word) {
  if (IsChinese(word)) {
    FillChinesePrefixList(word);
    return;
  }
  char cleaned[kMaxCleanedBytes + 1];
  TrimEnd(cleaned, CopyFromFirstLetter(word, cleaned),
          [](uint8_t c) { return IsLetter(c) != 0; });
  if (char* space = std::strchr(cleaned, ' ')) *space = '\0';
  std::strcpy(word, cleaned);
  FillPrefixList(word);
}

}  // namespace vokadic
