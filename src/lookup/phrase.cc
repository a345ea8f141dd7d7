// The phrase lookup: the query as given, in headword forms, then in small
// letters, and the phrase answer of the first form the table holds.
#include <cstring>

#include "lookup/answer_text.h"
#include "lookup/buffers.h"
#include "lookup/labels.h"
#include "lookup/phrase.h"
#include "morphology/normalize.h"
#include "platform/platform.h"
#include "store/ordinals.h"
#include "store/records.h"
#include "store/search.h"

namespace vokadic {
namespace {

constexpr int32_t kNotFound = -1;

// The query's index in the phrase table under one of its three forms,
// leaving the query buffer holding the last form tried.
int32_t FindQueryForm(const Dictionary& dictionary, char* query) {
  int32_t index = FindPhrase(dictionary, query);
  if (index != kNotFound) return index;

  int32_t cursor = 0;  // not used afterwards
  NormalizeSentence(dictionary, query, kQueryBufferBytes, &cursor);
  index = FindPhrase(dictionary, query);
  if (index != kNotFound) return index;

  const int32_t length = BoundedLength(query, kQueryBufferBytes);
  char lowered[kQueryBufferBytes];
  std::memcpy(lowered, query, static_cast<size_t>(length) + 1);
  platform::LowerAnsi(lowered, static_cast<size_t>(length));
  if (std::memcmp(lowered, query, static_cast<size_t>(length)) == 0)
    return kNotFound;
  std::memcpy(query, lowered, static_cast<size_t>(length) + 1);
  return FindPhrase(dictionary, query);
}

}  // namespace

int32_t LookupPhrase(const Dictionary& dictionary, char* query, char* output,
                     int32_t size) {
  const int32_t index = FindQueryForm(dictionary, query);
  if (index == kNotFound) return 0;
  if (size < 1) return 0;

  // Only a query of 1..99 bytes can have been found.
  const int32_t length = BoundedLength(query, kQueryBufferBytes);
  const uint32_t directoryOffset =
      ReadPhrasePointer(dictionary, PhraseOrdinal(dictionary, length, index));
  const DirectoryRecord gloss =
      ReadPhraseDirectory(dictionary, directoryOffset);

  output[0] = '\0';
  const int32_t h = kLabelBytes + length + kLineBreakBytes;
  // The answer and its NUL: length + gloss + 11 bytes.
  if (int64_t{gloss.textLength} + h + kLineBreakBytes >= size) return 0;

  int32_t at = PutBytes(output, 0, kPhraseLabel, kLabelBytes);
  at = PutBytes(output, at, query, length);
  at = PutBytes(output, at, kLineBreak, kLineBreakBytes);
  ReadPhraseText(dictionary, gloss.textOffset, gloss.textLength, output + at);
  at += gloss.textLength;
  at = PutBytes(output, at, kLineBreak, kLineBreakBytes);
  output[at] = '\0';
  return 1;
}

}  // namespace vokadic
