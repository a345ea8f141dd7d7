// The English word lookup: the phrase of the headword that stands in the
// context (as typed, in headword forms, then in small letters), or else the
// headword's own entry.
#include "lookup/english_word.h"

#include <cstring>

#include "lookup/answer_text.h"
#include "lookup/buffers.h"
#include "lookup/labels.h"
#include "lookup/phrase_links.h"
#include "morphology/headword.h"
#include "morphology/normalize.h"
#include "platform/platform.h"
#include "store/ordinals.h"
#include "store/records.h"

namespace vokadic {
namespace {

constexpr size_t kContextBytes = kContextBufferBytes;

// The context must be a terminated text for the substring search; a
// caller's buffer without a NUL is cut at its last byte.
int32_t TerminatedLength(char* context) {
  int32_t n = BoundedLength(context, kContextBufferBytes);
  if (n == kContextBufferBytes) {
    n = kContextBufferBytes - 1;
    context[n] = '\0';
  }
  return n;
}

// Passes two and three: a rewrite of the context replaces it and is
// scanned, unless it leaves the first `compared` bytes as they were.
int32_t ScanRewrite(const char* rewritten, int32_t compared, char* context,
                    LinkScan* scan) {
  if (std::memcmp(rewritten, context, static_cast<size_t>(compared)) == 0)
    return 0;
  std::memcpy(context, rewritten, kContextBytes);
  return ScanPhraseLinks(scan);
}

// Runs the three passes over the word's links; returns 1 when a link
// matched. The context buffer is left as the last pass rewrote it.
int32_t DetectPhrase(const Dictionary& dictionary, const PhraseLink* links,
                     int32_t linkCount, char* context, int32_t cursor,
                     char* output, int32_t size, int32_t* written) {
  const int32_t n = TerminatedLength(context);
  LinkScan scan{&dictionary, links,  linkCount, context, cursor,
                n,           output, size,      *written};

  int32_t matched = ScanPhraseLinks(&scan);
  if (matched == 0) {
    char normalized[kContextBufferBytes];
    std::memcpy(normalized, context, kContextBytes);
    // The moved cursor holds from here on, even if nothing changed.
    NormalizeSentence(dictionary, normalized, kContextBytes, &scan.cursor);
    matched = ScanRewrite(normalized, n, context, &scan);
  }
  if (matched == 0) {
    const int32_t m = BoundedLength(context, kContextBufferBytes);
    char lowered[kContextBufferBytes];
    std::memcpy(lowered, context, kContextBytes);
    platform::LowerAnsi(lowered, static_cast<size_t>(m));
    matched = ScanRewrite(lowered, m, context, &scan);
  }
  *written = scan.written;
  return matched;
}

// Phrase detection over the word's `count` links, when there are any and
// room for them can be had; otherwise the context stays untouched.
int32_t DetectWithLinks(const Dictionary& dictionary,
                        const PointerRecord& pointer, char* context,
                        int32_t cursor, char* output, int32_t size,
                        int32_t* written) {
  const size_t bytes = size_t{pointer.count} * kPhraseLinkBytes;
  auto* links = static_cast<PhraseLink*>(platform::HeapAllocate(bytes));
  if (links == nullptr) return 0;
  // Links cut off by the end of the file do not exist.
  const int32_t whole = ReadPhraseLinks(dictionary, pointer.directoryOffset,
                                        pointer.count, links);
  const int32_t matched = DetectPhrase(dictionary, links, whole, context,
                                       cursor, output, size, written);
  platform::HeapRelease(links);
  return matched;
}

// The word answer: the label line if it fits, then the entry text if it
// fits by itself, then a NUL.
void WriteWordAnswer(const Dictionary& dictionary, const char* headword,
                     int32_t length, const DirectoryRecord& entry, char* output,
                     int32_t size, int32_t written) {
  const int32_t t = kLabelBytes + length + kLineBreakBytes;
  if (int64_t{written} + t < size) {
    written = PutBytes(output, written, kWordLabel, kLabelBytes);
    written = PutBytes(output, written, headword, length);
    written = PutBytes(output, written, kLineBreak, kLineBreakBytes);
  }
  int32_t textLength = entry.textLength;
  if (int64_t{written} + textLength < size) {
    ReadWordText(dictionary, entry.textOffset, textLength, output + written);
  } else {
    textLength = 0;
  }
  output[written + textLength] = '\0';
}

}  // namespace

int32_t LookupEnglishWord(const Dictionary& dictionary, char* word,
                          char* context, int32_t cursor, char* output,
                          int32_t size) {
  const int32_t index = ResolveHeadword(dictionary, word);
  if (index < 0) return 0;
  const int32_t length = BoundedLength(word, kMaxEntryLength + 1);
  if (length < 1 || length > kMaxEntryLength) return 0;
  if (size < 1) return 0;

  const PointerRecord pointer =
      ReadWordPointer(dictionary, WordOrdinal(dictionary, length, index));
  const DirectoryRecord entry =
      ReadWordDirectory(dictionary, pointer.directoryOffset);

  int32_t written = 0;
  output[0] = '\0';
  if (dictionary.phraseDetectionSwitch != 0 && context[0] != '\0') {
    const int32_t matched = DetectWithLinks(dictionary, pointer, context,
                                            cursor, output, size, &written);
    if (matched != 0 && written > 0) return 1;
  }
  // No phrase, or one whose answer did not fit: the word's own entry.
  WriteWordAnswer(dictionary, word, length, entry, output, size, 0);
  return output[0] != '\0' ? 1 : 0;
}

}  // namespace vokadic
