#include "lookup/related_links.h"

#include "lookup/phrase.h"
#include "platform/platform.h"
#include "store/records.h"

namespace vokadic {
namespace {

PhraseLink* TakeRoom(int32_t links) {
  return static_cast<PhraseLink*>(
      platform::HeapAllocate(static_cast<size_t>(links) * kPhraseLinkBytes));
}

}  // namespace

PhraseLink* ReadRelatedLinks(const Dictionary& dictionary,
                             const PointerRecord& pointer, int32_t* count) {
  *count = 0;
  int32_t n = pointer.count;
  if (n > kMaxRelatedLinks) n = kMaxRelatedLinks;
  if (n == 0) return nullptr;
  PhraseLink* links = TakeRoom(n);
  if (links == nullptr) {
    // Never more links than the word has: what follows them in the file
    // belongs to other words.
    if (n > kFallbackRelatedLinks) n = kFallbackRelatedLinks;
    links = TakeRoom(n);
    if (links == nullptr) return nullptr;
  }
  // Only the links that arrived whole are links at all.
  *count = ReadPhraseLinks(dictionary, pointer.directoryOffset, n, links);
  return links;
}

}  // namespace vokadic
