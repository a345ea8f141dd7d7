// The phrase fill: the phrases linked to a headword that begin with it.
#include <cstdint>
#include <cstring>

#include "browse/browse.h"
#include "browse/fill_batch.h"
#include "lookup/related_links.h"
#include "morphology/headword.h"
#include "platform/platform.h"
#include "store/format.h"
#include "store/ordinals.h"
#include "store/records.h"

namespace vokadic {

void FillRelatedList(const Dictionary& dictionary, WordListState& list,
                     char* word) {
  const int32_t index = ResolveHeadword(dictionary, word);
  if (index < 0) return;
  const auto length =
      static_cast<int32_t>(strnlen(word, static_cast<size_t>(kMaxEntryLength) + 1));
  if (length < 1 || length > kMaxEntryLength) return;

  const PointerRecord pointer =
      ReadWordPointer(dictionary, WordOrdinal(dictionary, length, index));
  int32_t arrived = 0;
  PhraseLink* links = ReadRelatedLinks(dictionary, pointer, &arrived);
  if (links == nullptr) return;

  char phrase[kPhraseBufferBytes];
  char gloss[kGlossBufferBytes];
  FillBatch batch;
  BeginFillBatch(&batch, arrived, kMaxEntryLength);
  for (int32_t i = 0; i < arrived; ++i) {
    const uint32_t phraseOffset = PhraseLinkOffset(links[i]);
    if (phraseOffset > INT32_MAX) continue;
    ReadPhraseGloss(dictionary, static_cast<int32_t>(phraseOffset), phrase,
                    gloss);
    // The phrase must begin with the headword; no word boundary is asked
    // for after it. An offset in no length group gives an empty phrase.
    if (std::strncmp(phrase, word, static_cast<size_t>(length)) != 0) continue;
    AddToFillBatch(
        list, &batch, phrase,
        static_cast<int32_t>(strnlen(phrase, kPhraseBufferBytes - 1)));
  }
  EndFillBatch(list, &batch);
  platform::HeapRelease(links);
}

}  // namespace vokadic
