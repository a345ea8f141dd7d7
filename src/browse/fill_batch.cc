#include "browse/fill_batch.h"

#include <cstring>

#include "platform/platform.h"
#include "store/format.h"

namespace vokadic {

void BeginFillBatch(FillBatch* batch, int32_t entries, int32_t maxLength) {
  *batch = FillBatch{};
  if (entries <= 0 || maxLength <= 0) return;
  // One extra byte each for the NUL: 3 entries of at most 19 bytes take 3 * 20 = 60.
  const size_t arenaBytes =
      static_cast<size_t>(entries) * (static_cast<size_t>(maxLength) + 1);
  batch->arena = static_cast<char*>(platform::HeapAllocate(arenaBytes));
  batch->texts = static_cast<const char**>(
      platform::HeapAllocate(static_cast<size_t>(entries) * sizeof(char*)));
  // Both blocks or neither: the zero capacity left here sends each add to the single-entry path.
  if (batch->arena == nullptr || batch->texts == nullptr) {
    platform::HeapRelease(batch->arena);
    platform::HeapRelease(batch->texts);
    *batch = FillBatch{};
    return;
  }
  batch->arenaBytes = arenaBytes;
  batch->capacity = entries;
}

void AddToFillBatch(WordListState& list, FillBatch* batch, const char* text,
                    int32_t length) {
  if (length > kMaxEntryLength) length = kMaxEntryLength;
  if (length <= 0) return;
  const size_t bytes = strnlen(text, static_cast<size_t>(length));
  if (bytes == 0) return;
  if (batch->count < batch->capacity &&
      batch->used + bytes + 1 <= batch->arenaBytes) {
    char* copy = batch->arena + batch->used;
    std::memcpy(copy, text, bytes);
    copy[bytes] = '\0';
    batch->used += bytes + 1;
    batch->texts[batch->count++] = copy;
    return;
  }
  // No room collected: this entry goes in on its own.
  char copy[kMaxEntryLength + 1];
  std::memcpy(copy, text, bytes);
  copy[bytes] = '\0';
  platform::ListAdd(list.wordList, copy);
}

void EndFillBatch(WordListState& list, FillBatch* batch) {
  if (batch->count > 0)
    platform::ListAddMany(list.wordList, batch->texts, batch->count);
  platform::HeapRelease(batch->arena);
  platform::HeapRelease(batch->texts);
  *batch = FillBatch{};
}

}  // namespace vokadic
