// vokadic-build's --search-index: the index written from the compiled
// dictionary into the staging folder, installed with the data files.
#ifndef VOKADIC_TEXT_SEARCH_BUILD_OPTION_H_
#define VOKADIC_TEXT_SEARCH_BUILD_OPTION_H_

#include <string>

#include "writer/build_dictionary.h"

namespace vokadic::search {

// Sets `options` to write the search index, its entries ranked by the use
// order in `useOrderPath` when not empty. False with `error` when that
// file cannot be read.
bool AskForSearchIndex(const std::string& useOrderPath, writer::BuildOptions* options,
                       std::string* error);

}  // namespace vokadic::search

#endif  // VOKADIC_TEXT_SEARCH_BUILD_OPTION_H_
