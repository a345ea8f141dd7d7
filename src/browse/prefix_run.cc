#include "browse/prefix_run.h"

#include <cstring>

#include "browse/fill_batch.h"

namespace vokadic {

void AddPrefixRun(WordListState& list, const ResidentEntries& group,
                  int32_t first, const char* prefix, int32_t prefixLength) {
  if (first < 0 || prefixLength > group.width) return;
  auto entry = [&](int32_t i) {
    return reinterpret_cast<const char*>(group.start) + int64_t{i} * group.width;
  };
  // Entries are sorted by their bytes, so the run ends at the first
  // entry that does not begin with the prefix.
  int32_t end = first;
  while (end < group.count &&
         std::memcmp(entry(end), prefix, static_cast<size_t>(prefixLength)) == 0)
    ++end;

  FillBatch batch;
  BeginFillBatch(&batch, end - first, group.width);
  for (int32_t i = first; i < end; ++i)
    AddToFillBatch(list, &batch, entry(i), group.width);
  EndFillBatch(list, &batch);
}

}  // namespace vokadic
