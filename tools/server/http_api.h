// What the HTTP side answers, apart from its sockets: a request's method
// and target in, a status, headers and body out. The JSON API's requests
// come back as work for an engine thread; the page's files and every
// refusal are answered at once.
#ifndef VOKADIC_TOOLS_SERVER_HTTP_API_H_
#define VOKADIC_TOOLS_SERVER_HTTP_API_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/headwords/headword_index.h"
#include "text/engine/request.h"
#include "server/engine_lookup.h"
#include "server/related_page.h"

namespace vokadic::server {

namespace status {
inline constexpr unsigned kOk = 200;
inline constexpr unsigned kNoContent = 204;
inline constexpr unsigned kBadRequest = 400;
inline constexpr unsigned kNotFound = 404;
inline constexpr unsigned kMethodNotAllowed = 405;
inline constexpr unsigned kPayloadTooLarge = 413;
inline constexpr unsigned kMisdirected = 421;
inline constexpr unsigned kHeadersTooLarge = 431;
inline constexpr unsigned kInternalError = 500;
inline constexpr unsigned kUnavailable = 503;
}  // namespace status

inline constexpr std::string_view kJsonType = "application/json; charset=utf-8";
inline constexpr std::string_view kAllowedMethods = "GET, HEAD, OPTIONS";

struct HttpAnswer {
  unsigned status = status::kOk;
  std::string contentType;
  std::string body;
  bool api = false;  // a JSON API answer (gets the cross-origin header)
  std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpAction {
  HttpAnswer answer;  // sent now
  // When set, `lookup` goes to an engine thread instead, and
  // LookupAnswer makes the answer from its reply.
  std::optional<Lookup> lookup;
  RelatedPage page;  // the related phrases its answer shows (offset, limit)
  // With the lookup: ask each dictionary of the stack on its own (all=1).
  bool eachDictionary = false;
};

// The furthest `offset` a request may give.
inline constexpr size_t kMaxRelatedOffset = 100000;

// The answer to `method` on `target` ("/api/lookup?q=apple").
HttpAction RouteRequest(std::string_view method, std::string_view target);

// The answer to an API request from its reply: the host's JSON object
// (with the suggestions of a miss, from `headwords`, or from `cache` when
// the miss was seen lately) and its status. A translation with related
// phrases shows `page` of them, in "related" and in "answer", and ends with
// "relatedCount" (all the phrases) and "relatedMore" (those after the page).
HttpAnswer LookupAnswer(text::Reply reply, const RelatedPage& page,
                        text::LazyHeadwordIndex* headwords,
                        text::SuggestionCache* cache = nullptr);

// A JSON error answer: {"error": message, "status": code}.
HttpAnswer ErrorAnswer(unsigned code, std::string_view message);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_HTTP_API_H_
