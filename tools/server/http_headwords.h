// The HTTP API's requests answered from the headword lists rather than
// the engines (/api/match, /api/prefix, /api/glob), and a lookup asked of
// every dictionary of the stack (/api/lookup?all=1).
#ifndef VOKADIC_TOOLS_SERVER_HTTP_HEADWORDS_H_
#define VOKADIC_TOOLS_SERVER_HTTP_HEADWORDS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/dict_databases.h"
#include "server/http_api.h"

namespace vokadic::server {

// The answer to `path` with `query` when it is one of the headword list
// requests, from the lists of `whole` (the stack's first database: with
// one dictionary, all of it); nothing for any other path.
std::optional<HttpAnswer> HeadwordListAnswer(std::string_view path, std::string_view query,
                                             const DictDatabase& whole);

// The lookup `lookup` once for each of `databases` (only that one asked),
// and the answer to their replies: {"request", "found", "answers": [...]},
// each answer with its "dictionary"; 200 when one found, else 404.
std::vector<Lookup> EachDictionaryLookups(const Lookup& lookup, const std::vector<DictDatabase>& databases);
HttpAnswer EachDictionaryAnswer(const std::string& request, std::vector<std::optional<text::Reply>> replies,
                                const std::vector<DictDatabase>& databases);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_HTTP_HEADWORDS_H_
