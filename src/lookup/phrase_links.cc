// The link tests of phrase detection: cheap checks on the link's own bytes
// first, then one read of the phrase text, and the gloss only for the
// link that matches.
#include "lookup/phrase_links.h"

#include <cstdint>

#include "lookup/answer_text.h"
#include "lookup/buffers.h"
#include "lookup/english_word.h"
#include "lookup/labels.h"
#include "morphology/headword.h"
#include "store/records.h"

namespace vokadic {
namespace {

// Stands for a byte outside the context buffer: equal to no byte value and
// no letter, so a link pointing there fails its test.
constexpr int32_t kOutside = -1;

int32_t ContextByte(const char* context, int64_t at) {
  if (at < 0 || at >= kContextBufferBytes) return kOutside;
  return static_cast<uint8_t>(context[at]);
}

bool IsLetterAt(const char* context, int64_t at) {
  const int32_t c = ContextByte(context, at);
  return c != kOutside && IsLetter(static_cast<uint8_t>(c)) != 0;
}

// Tests 1 to 6: where the link says the phrase would stand, given the
// cursor, the bytes of the context agree with the link.
bool LinkFitsContext(const PhraseLink& link, const char* context,
                     int32_t cursor, int32_t n) {
  const int64_t h = link.headwordOffset;
  const int64_t p = link.phraseLength;
  if (h > cursor) return false;
  if (p - h > int64_t{n} - cursor) return false;
  const int64_t s = int64_t{cursor} - h;
  if (ContextByte(context, s) != link.firstByte) return false;
  if (ContextByte(context, s + p - 1) != link.lastByte) return false;
  if (s > 0 && IsLetterAt(context, s - 1)) return false;
  if (s + p < n && IsLetterAt(context, s + p)) return false;
  return true;
}

// Test 7: the phrase that the link names really stands in the context. An
// offset that the table does not hold gives an empty phrase, which fails.
bool PhraseStandsInContext(const Dictionary& dictionary, uint32_t phraseOffset,
                           const char* context, int32_t cursor) {
  if (phraseOffset > INT32_MAX) return false;
  char phrase[kPhraseBufferBytes];
  ReadPhraseAt(dictionary, static_cast<int32_t>(phraseOffset), phrase);
  if (phrase[0] == '\0') return false;
  return MatchPhraseInContext(phrase, context, cursor) == 1;
}

// The phrase answer: label, phrase, line break, gloss, line break, NUL;
// left out whole when it does not fit.
void WritePhraseAnswer(uint32_t phraseOffset, LinkScan* scan) {
  char phrase[kPhraseBufferBytes];
  char gloss[kGlossBufferBytes];
  ReadPhraseGloss(*scan->dictionary, static_cast<int32_t>(phraseOffset), phrase,
                  gloss);
  const int32_t phraseLength = BoundedLength(phrase, kPhraseBufferBytes);
  const int32_t glossLength = BoundedLength(gloss, kGlossBufferBytes);
  const int32_t t =
      kLabelBytes + phraseLength + kLineBreakBytes + glossLength + kLineBreakBytes;
  if (int64_t{scan->written} + t >= scan->size) return;

  int32_t at = scan->written;
  at = PutBytes(scan->output, at, kPhraseLabel, kLabelBytes);
  at = PutBytes(scan->output, at, phrase, phraseLength);
  at = PutBytes(scan->output, at, kLineBreak, kLineBreakBytes);
  at = PutBytes(scan->output, at, gloss, glossLength);
  at = PutBytes(scan->output, at, kLineBreak, kLineBreakBytes);
  scan->output[at] = '\0';
  scan->written = at;
}

}  // namespace

int32_t ScanPhraseLinks(LinkScan* scan) {
  for (int32_t i = scan->linkCount - 1; i >= 0; --i) {
    const PhraseLink& link = scan->links[i];
    if (!LinkFitsContext(link, scan->context, scan->cursor, scan->contextLength))
      continue;
    const uint32_t phraseOffset = PhraseLinkOffset(link);
    if (!PhraseStandsInContext(*scan->dictionary, phraseOffset, scan->context,
                               scan->cursor))
      continue;
    // The search ends with this link even when its answer does not fit.
    WritePhraseAnswer(phraseOffset, scan);
    return 1;
  }
  return 0;
}

}  // namespace vokadic
