// vokadic --search TEXT: the entries whose senses hold TEXT, from the
// search indexes of the dictionaries in use.
#ifndef VOKADIC_TOOLS_HOST_SEARCH_RUN_H_
#define VOKADIC_TOOLS_HOST_SEARCH_RUN_H_

#include <string>
#include <vector>

#include "host/presentation.h"

namespace vokadic::host {

// Prints the hits (SearchText, or SearchJson with `json`); returns the
// exit status: 0 found, 1 nothing found, 2 no index or a bad query.
int RunSearch(const std::vector<std::string>& folders, const std::string& query, bool json,
              const Presentation& presentation);

}  // namespace vokadic::host

#endif  // VOKADIC_TOOLS_HOST_SEARCH_RUN_H_
