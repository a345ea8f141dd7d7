// Collects the entries of one fill and hands them to the word list at
// once, so that a fill of thousands of entries costs one sort.
#ifndef VOKADIC_BROWSE_FILL_BATCH_H_
#define VOKADIC_BROWSE_FILL_BATCH_H_

#include <cstddef>
#include <cstdint>

#include "browse/word_list.h"

namespace vokadic {

struct FillBatch {
  char* arena;         // NUL-terminated copies, one after another
  size_t arenaBytes;
  size_t used;
  const char** texts;  // into the arena
  int32_t capacity;
  int32_t count;
};

// Room for `entries` texts of at most `maxLength` bytes each. Without that
// room from the heap, the batch adds every entry on its own instead.
void BeginFillBatch(FillBatch* batch, int32_t entries, int32_t maxLength);
// One entry: `length` bytes of `text` (at most kMaxEntryLength), ending
// early at a NUL among them. An empty text is no entry.
void AddToFillBatch(WordListState& list, FillBatch* batch, const char* text,
                    int32_t length);
// Hands what was collected to the word list and releases the room.
void EndFillBatch(WordListState& list, FillBatch* batch);

}  // namespace vokadic

#endif  // VOKADIC_BROWSE_FILL_BATCH_H_
