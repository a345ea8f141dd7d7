#include "server/http_api.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <set>

#include <nlohmann/json.hpp>

#include "text/output/report.h"
#include "text/suggest/suggestions.h"
#include "server/query_string.h"
#include "server/search_api.h"
#include "server/web_assets.h"

namespace vokadic::server {
namespace {

using text::Mode;
using text::Options;
using text::Reply;

constexpr std::string_view kApiPrefix = "/api/";
// What a load balancer asks to learn that a replica takes requests: the
// answer needs no engine, since the engines live and die with the process.
constexpr std::string_view kHealthPath = "/healthz";
constexpr std::string_view kHealthBody = "ok\n";
constexpr std::string_view kPlainType = "text/plain; charset=utf-8";

// Api refuses a name that is neither textParameter nor in options, so a new flag has to be listed
// here as well as read there.
struct Endpoint {
  std::string_view path;
  Mode mode;
  const char* textParameter;           // the one required parameter
  std::set<std::string_view> options;  // the others it takes
};

const Endpoint kEndpoints[] = {
    {"/api/lookup", Mode::kLookup, "q", {"whole", "related", "offset", "limit", "all", "before"}},
    {"/api/list", Mode::kPage, "word", {"half", "phrases"}},
    {"/api/next", Mode::kNext, "word", {"related", "phrases", "translate", "offset", "limit"}},
    {"/api/prev", Mode::kPrevious, "word", {"related", "phrases", "translate", "offset", "limit"}},
};

// An absent parameter leaves *flag at the default from Options, while an empty one ("whole=")
// turns it off. Other spellings, such as "yes", fail with error set.
bool ReadFlag(const QueryParameters& parameters, const char* name, bool* flag, std::string* error) {
  const auto it = parameters.find(name);
  if (it == parameters.end()) return true;
  if (it->second == "1" || it->second == "true") {
    *flag = true;
  } else if (it->second == "0" || it->second == "false" || it->second.empty()) {
    *flag = false;
  } else {
    *error = std::string(name) + " must be 0 or 1, not \"" + it->second + "\"";
    return false;
  }
  return true;
}

// A whole number from `least` to `most`, left as it was when absent.
template <class Number>
bool ReadNumber(const QueryParameters& parameters, const char* name, Number least, Number most,
                Number* number, std::string* error) {
  const auto it = parameters.find(name);
  if (it == parameters.end()) return true;
  const std::string& text = it->second;
  Number value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failure != std::errc() || end != text.data() + text.size() || value < least || value > most) {
    *error = std::string(name) + " must be a number from " + std::to_string(least) + " to " +
             std::to_string(most) + ", not \"" + text + "\"";
    return false;
  }
  *number = value;
  return true;
}

bool ReadPage(const QueryParameters& parameters, RelatedPage* page, std::string* error) {
  return ReadNumber<size_t>(parameters, "offset", 0, kMaxRelatedOffset, &page->offset, error) &&
         ReadNumber<size_t>(parameters, "limit", 1, kMaxRelatedLimit, &page->limit, error);
}

HttpAnswer JsonAnswer(const Reply& reply) {
  HttpAnswer answer;
  answer.status = IsDamaged(reply)        ? status::kUnavailable
                  : !reply.error.empty() ? status::kBadRequest
                  : reply.found        ? status::kOk
                                       : status::kNotFound;
  answer.contentType = kJsonType;
  answer.body = text::JsonReport(reply);
  answer.api = true;
  return answer;
}

HttpAction Api(const Endpoint& endpoint, std::string_view query) {
  HttpAction action;
  QueryParameters parameters;
  std::string error;
  if (!ParseQuery(query, &parameters, &error)) {
    action.answer = ErrorAnswer(status::kBadRequest, error);
    return action;
  }
  for (const auto& [name, value] : parameters) {
    if (name != endpoint.textParameter && endpoint.options.count(name) == 0) {
      action.answer = ErrorAnswer(status::kBadRequest, "unknown parameter \"" + name + "\"");
      return action;
    }
  }
  const auto text = parameters.find(endpoint.textParameter);
  if (text == parameters.end() || text->second.empty()) {
    action.answer = ErrorAnswer(status::kBadRequest,
                                std::string("parameter \"") + endpoint.textParameter + "\" is missing");
    return action;
  }
  Options options;
  if (!ReadFlag(parameters, "whole", &options.whole, &error) ||
      !ReadFlag(parameters, "related", &options.related, &error) ||
      !ReadFlag(parameters, "phrases", &options.phrases, &error) ||
      !ReadFlag(parameters, "translate", &options.translate, &error) ||
      !ReadNumber(parameters, "half", text::kMinHalf, text::kMaxHalf, &options.half, &error) ||
      !ReadPage(parameters, &action.page, &error) ||
      !ReadFlag(parameters, "all", &action.eachDictionary, &error)) {
    action.answer = ErrorAnswer(status::kBadRequest, error);
    return action;
  }
  // The text before the word in its sentence: a phrase may begin there
  // (server/phrase_before.h), and it tells a verb from a noun.
  if (const auto before = parameters.find("before"); before != parameters.end()) {
    options.before = before->second;
  }
  // One reply shows one page of its phrases (LookupAnswer); the answer of
  // every dictionary shows them all.
  action.lookup = Lookup{.mode = endpoint.mode,
                         .options = options,
                         .text = text->second,
                         .dictionary = text::EngineCalls::kEveryDictionary,
                         .shown = action.eachDictionary ? std::nullopt : std::optional<RelatedPage>(action.page)};
  return action;
}

}  // namespace

HttpAnswer LookupAnswer(Reply reply, const RelatedPage& page, text::LazyHeadwordIndex* headwords,
                        text::SuggestionCache* cache) {
  text::AddSuggestions(headwords, text::kDefaultSuggestions, &reply, cache);
  const size_t count = KeepRelatedPage(page, &reply);
  HttpAnswer answer = JsonAnswer(reply);
  if (reply.found && reply.options.related && answer.body.ends_with('}')) {
    // The page's place among all the phrases, after the host's fields: the
    // object is the host's with two more at its end.
    const size_t first = std::min(page.offset, count);
    const size_t rest = count - first - std::min(page.limit, count - first);
    answer.body.pop_back();
    answer.body.append(",\"relatedCount\":")
        .append(std::to_string(count))
        .append(",\"relatedMore\":")
        .append(std::to_string(rest))
        .append("}");
  }
  return answer;
}

HttpAnswer ErrorAnswer(unsigned code, std::string_view message) {
  nlohmann::ordered_json body;
  body["error"] = message;
  body["status"] = code;
  HttpAnswer answer;
  answer.status = code;
  answer.contentType = kJsonType;
  // The message may quote bytes decoded from the client's query, and "%FF" gives one that is not
  // UTF-8. The default error handler would throw on it; this one puts a replacement character
  // there.
  answer.body = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  answer.api = true;
  return answer;
}

HttpAction RouteRequest(std::string_view method, std::string_view target) {
  HttpAction action;
  if (method == "OPTIONS") {
    action.answer.status = status::kNoContent;
    action.answer.api = true;
    action.answer.headers.emplace_back("Allow", kAllowedMethods);
    return action;
  }
  if (method != "GET" && method != "HEAD") {
    action.answer = ErrorAnswer(status::kMethodNotAllowed,
                                "method " + std::string(method) + " is not allowed");
    action.answer.headers.emplace_back("Allow", kAllowedMethods);
    return action;
  }
  if (target.empty() || target.front() != '/') {
    action.answer = ErrorAnswer(status::kBadRequest, "the target must be a path");
    return action;
  }
  const Target split = SplitTarget(target);
  if (split.path == kHealthPath) {
    action.answer.contentType = kPlainType;
    action.answer.body = kHealthBody;
    return action;
  }
  if (split.path == kSearchPath) {
    action.answer = SearchAnswer(split.query);
    return action;
  }
  if (split.path.starts_with(kApiPrefix)) {
    for (const Endpoint& endpoint : kEndpoints) {
      if (split.path == endpoint.path) return Api(endpoint, split.query);
    }
  } else if (const WebAsset* asset = FindWebAsset(split.path)) {
    action.answer.contentType = asset->contentType;
    action.answer.body = asset->content;
    return action;
  }
  action.answer = ErrorAnswer(status::kNotFound, "no such path: " + std::string(split.path));
  return action;
}

}  // namespace vokadic::server
