// The run of a resident length group that begins with a prefix.
#ifndef VOKADIC_BROWSE_PREFIX_RUN_H_
#define VOKADIC_BROWSE_PREFIX_RUN_H_

#include <cstdint>

#include "browse/word_list.h"
#include "store/search.h"

namespace vokadic {

// Adds to the word list every entry of `group` from index `first` on, as
// long as it begins with the `prefixLength` bytes of `prefix`.
void AddPrefixRun(WordListState& list, const ResidentEntries& group,
                  int32_t first, const char* prefix, int32_t prefixLength);

}  // namespace vokadic

#endif  // VOKADIC_BROWSE_PREFIX_RUN_H_
