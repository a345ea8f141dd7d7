#include "server/http_api.h"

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

using frontend::Mode;
using frontend::Options;
using frontend::Reply;

constexpr std::string_view kApiPrefix = "/api/";

struct Endpoint {
  std::string_view path;
  Mode mode;
  const char* textParameter;           // the one required parameter
  std::set<std::string_view> options;  // the others it takes
};

const Endpoint kEndpoints[] = {
    {"/api/lookup", Mode::kLookup, "q", {"whole", "related"}},
    {"/api/list", Mode::kPage, "word", {"half", "phrases"}},
    {"/api/next", Mode::kNext, "word", {"related", "phrases", "translate"}},
    {"/api/prev", Mode::kPrevious, "word", {"related", "phrases", "translate"}},
};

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

bool ReadHalf(const QueryParameters& parameters, int32_t* half, std::string* error) {
  const auto it = parameters.find("half");
  if (it == parameters.end()) return true;
  const std::string& text = it->second;
  int32_t value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failure != std::errc() || end != text.data() + text.size() || value < frontend::kMinHalf ||
      value > frontend::kMaxHalf) {
    *error = "half must be a number from " + std::to_string(frontend::kMinHalf) + " to " +
             std::to_string(frontend::kMaxHalf) + ", not \"" + text + "\"";
    return false;
  }
  *half = value;
  return true;
}

HttpAnswer JsonAnswer(const Reply& reply) {
  HttpAnswer answer;
  answer.status = !reply.error.empty() ? status::kBadRequest
                  : reply.found        ? status::kOk
                                       : status::kNotFound;
  answer.contentType = kJsonType;
  answer.body = frontend::JsonReport(reply);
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
      !ReadHalf(parameters, &options.half, &error)) {
    action.answer = ErrorAnswer(status::kBadRequest, error);
    return action;
  }
  action.lookup = Lookup{.mode = endpoint.mode, .options = options, .text = text->second};
  return action;
}

}  // namespace

HttpAnswer LookupAnswer(Reply reply, frontend::LazyHeadwordIndex* headwords,
                        frontend::SuggestionCache* cache) {
  frontend::AddSuggestions(headwords, frontend::kDefaultSuggestions, &reply, cache);
  return JsonAnswer(reply);
}

HttpAnswer ErrorAnswer(unsigned code, std::string_view message) {
  nlohmann::ordered_json body;
  body["error"] = message;
  body["status"] = code;
  HttpAnswer answer;
  answer.status = code;
  answer.contentType = kJsonType;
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
