#include "text/search/search_report.h"

#include <nlohmann/json.hpp>

namespace vokadic::search {

std::string SearchText(const std::vector<SearchHit>& hits) {
  std::string text;
  for (const SearchHit& hit : hits) {
    text += hit.key + (hit.exact ? " *" : "") + "\t" + hit.senses + "\n";
  }
  return text;
}

std::string SearchJson(const std::string& request, const std::vector<SearchHit>& hits) {
  nlohmann::ordered_json body;
  body["request"] = request;
  body["mode"] = "search";
  body["found"] = !hits.empty();
  body["hits"] = nlohmann::ordered_json::array();
  for (const SearchHit& hit : hits) {
    body["hits"].push_back({{"kind", EntryKindName(hit.kind)},
                            {"key", hit.key},
                            {"senses", hit.senses},
                            {"exact", hit.exact}});
  }
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace vokadic::search
