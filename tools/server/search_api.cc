#include "server/search_api.h"

#include <charconv>
#include <mutex>

#include "server/query_string.h"
#include "text/search/search_index.h"
#include "text/search/search_report.h"

namespace vokadic::server {
namespace {

struct Shared {
  std::vector<std::string> folders;
  std::once_flag opened;
  search::SearchStack stack;
  bool ready = false;
  std::string why;
};

Shared& State() {
  static Shared shared;
  return shared;
}

}  // namespace

void ServeSearchFrom(std::vector<std::string> folders) { State().folders = std::move(folders); }

HttpAnswer SearchAnswer(std::string_view query) {
  QueryParameters parameters;
  std::string error;
  if (!ParseQuery(query, &parameters, &error)) return ErrorAnswer(status::kBadRequest, error);
  size_t limit = search::kDefaultSearchHits;
  for (const auto& [name, value] : parameters) {
    if (name == "limit") {
      const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), limit);
      if (failure != std::errc() || end != value.data() + value.size() || limit == 0 ||
          limit > search::kMostSearchHits) {
        return ErrorAnswer(status::kBadRequest,
                           "limit must be a number from 1 to " +
                               std::to_string(search::kMostSearchHits));
      }
    } else if (name != "q") {
      return ErrorAnswer(status::kBadRequest, "unknown parameter \"" + name + "\"");
    }
  }
  const auto text = parameters.find("q");
  if (text == parameters.end() || text->second.empty()) {
    return ErrorAnswer(status::kBadRequest, "parameter \"q\" is missing");
  }
  Shared& shared = State();
  std::call_once(shared.opened, [&shared] {
    shared.ready = shared.stack.Open(shared.folders, &shared.why);
  });
  if (!shared.ready) return ErrorAnswer(status::kUnavailable, shared.why);
  std::vector<search::SearchHit> hits;
  if (!shared.stack.Search(text->second, limit, &hits, &error)) {
    return ErrorAnswer(status::kBadRequest, error);
  }
  HttpAnswer answer;
  answer.status = hits.empty() ? status::kNotFound : status::kOk;
  answer.contentType = kJsonType;
  answer.body = search::SearchJson(text->second, hits);
  answer.api = true;
  return answer;
}

}  // namespace vokadic::server
