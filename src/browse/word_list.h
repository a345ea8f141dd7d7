// The word list a browse request is served from, kept between requests so
// that the next request on the same list costs no refill.
#ifndef VOKADIC_BROWSE_WORD_LIST_H_
#define VOKADIC_BROWSE_WORD_LIST_H_

#include <cstdint>

#include "platform/platform.h"

namespace vokadic {

struct WordListState {
  platform::ListHandle wordList;
  // The list's owner: the module whose window holds it on Windows.
  platform::ModuleHandle moduleHandle;
  // The flags of the request the list was last served for.
  uint32_t previousBrowseFlags;
};

}  // namespace vokadic

#endif  // VOKADIC_BROWSE_WORD_LIST_H_
