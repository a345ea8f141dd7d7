// A search's answers shown: one line each for people, one JSON object for
// programs (the host's --search --json and the server's /api/search).
#ifndef VOKADIC_TEXT_SEARCH_SEARCH_REPORT_H_
#define VOKADIC_TEXT_SEARCH_SEARCH_REPORT_H_

#include <string>
#include <vector>

#include "text/search/search_index.h"

namespace vokadic::search {

// "KEY\tSENSES\n" a hit, the whole-sense matches marked with a "*" after
// the key; empty when nothing was found.
std::string SearchText(const std::vector<SearchHit>& hits);

// {"request", "mode": "search", "found", "hits": [{"kind", "key",
// "senses", "exact"}]}, on one line.
std::string SearchJson(const std::string& request, const std::vector<SearchHit>& hits);

}  // namespace vokadic::search

#endif  // VOKADIC_TEXT_SEARCH_SEARCH_REPORT_H_
