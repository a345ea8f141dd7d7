// The related-phrase appendix: the word's linked phrases that begin with
// it, one line each with its gloss, under a heading.
#include <cstring>

#include "lookup/answer_text.h"
#include "lookup/labels.h"
#include "lookup/phrase.h"
#include "lookup/related_links.h"
#include "morphology/headword.h"
#include "platform/platform.h"
#include "store/format.h"
#include "store/ordinals.h"
#include "store/records.h"

namespace vokadic {
namespace {

constexpr char kTab[] = "\t";
constexpr int32_t kTabBytes = 1;

struct Appendix {
  char* end;      // where the text written before the appendix ends
  int32_t room;   // bytes from `end` to the end of the output
  int32_t appended;
};

// One phrase line, with the heading before the first line that fits
// together with it. A line that does not fit is left out whole.
void AppendLine(const char* phrase, const char* gloss, Appendix* appendix) {
  const int32_t phraseLength = BoundedLength(phrase, kPhraseBufferBytes);
  const int32_t glossLength = BoundedLength(gloss, kGlossBufferBytes);
  const int32_t need = phraseLength + glossLength + kTabBytes + kLineBreakBytes;
  int32_t at = appendix->appended;
  if (at == 0 && need + kRelatedLabelBytes < appendix->room)
    at = PutBytes(appendix->end, at, kRelatedLabel, kRelatedLabelBytes);
  if (at + need < appendix->room) {
    at = PutBytes(appendix->end, at, phrase, phraseLength);
    at = PutBytes(appendix->end, at, kTab, kTabBytes);
    at = PutBytes(appendix->end, at, gloss, glossLength);
    at = PutBytes(appendix->end, at, kLineBreak, kLineBreakBytes);
  }
  appendix->end[at] = '\0';
  appendix->appended = at;
}

}  // namespace

int32_t AppendRelatedPhrases(const Dictionary& dictionary, char* word,
                             char* outputEnd, int32_t room) {
  const int32_t index = ResolveHeadword(dictionary, word);
  if (index < 0) return 0;
  // A found headword is 1..99 bytes.
  const int32_t length = BoundedLength(word, kMaxEntryLength + 1);
  const PointerRecord pointer =
      ReadWordPointer(dictionary, WordOrdinal(dictionary, length, index));
  if (room < 1) return 0;
  outputEnd[0] = '\0';

  int32_t whole = 0;
  PhraseLink* links = ReadRelatedLinks(dictionary, pointer, &whole);
  if (links == nullptr) return 0;

  Appendix appendix{outputEnd, room, 0};
  for (int32_t i = 0; i < whole; ++i) {
    const uint32_t phraseOffset = PhraseLinkOffset(links[i]);
    if (phraseOffset > INT32_MAX) continue;
    char phrase[kPhraseBufferBytes];
    char gloss[kGlossBufferBytes];
    ReadPhraseGloss(dictionary, static_cast<int32_t>(phraseOffset), phrase,
                    gloss);
    // An offset in no length group gives an empty phrase, which no word
    // begins; no word boundary is asked for after the word.
    if (std::strncmp(phrase, word, static_cast<size_t>(length)) != 0) continue;
    AppendLine(phrase, gloss, &appendix);
  }
  platform::HeapRelease(links);
  return appendix.appended > 0 ? 1 : 0;
}

}  // namespace vokadic
