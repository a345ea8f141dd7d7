// /api/search?q=TEXT[&limit=N]: full-text search in the entries, from the
// search indexes of the dictionaries the server was started on. Answered
// on the network thread: a search reads its own SQLite connection, not an
// engine.
#ifndef VOKADIC_TOOLS_SERVER_SEARCH_API_H_
#define VOKADIC_TOOLS_SERVER_SEARCH_API_H_

#include <string>
#include <string_view>
#include <vector>

#include "server/http_api.h"

namespace vokadic::server {

inline constexpr std::string_view kSearchPath = "/api/search";

// The folders whose indexes /api/search reads, opened at the first search
// after this call. Called again (a reload), the searches begun after it
// read the indexes as they are then; those under way finish on theirs.
void ServeSearchFrom(std::vector<std::string> folders);

// The answer to /api/search with `query` (the target's query string):
// 200 with the hits, 404 with none, 400 for a bad request, 503 when no
// dictionary has an index.
HttpAnswer SearchAnswer(std::string_view query);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_SEARCH_API_H_
