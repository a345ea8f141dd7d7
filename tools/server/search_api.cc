#include "server/search_api.h"

#include <charconv>
#include <memory>
#include <mutex>

#include "server/query_string.h"
#include "text/search/search_index.h"
#include "text/search/search_report.h"

namespace vokadic::server {
namespace {

// The indexes of one load of the dictionaries.
struct Shared {
  std::vector<std::string> folders;
  std::once_flag opened;
  search::SearchStack stack;
  bool ready = false;
  std::string why;
};

std::mutex gServedLock;
std::shared_ptr<Shared> gServed = std::make_shared<Shared>();

std::shared_ptr<Shared> Served() {
  std::lock_guard<std::mutex> lock(gServedLock);
  return gServed;
}

}  // namespace

void ServeSearchFrom(std::vector<std::string> folders) {
  auto served = std::make_shared<Shared>();
  served->folders = std::move(folders);
  std::lock_guard<std::mutex> lock(gServedLock);
  gServed = std::move(served);
}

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
  const std::shared_ptr<Shared> served = Served();
  Shared& shared = *served;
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
