#include "text/match/match_json.h"

#include <nlohmann/json.hpp>

namespace vokadic::match {

std::string JsonMatch(std::string_view strategy, const std::string& request, const MatchOutcome& outcome) {
  using json = nlohmann::ordered_json;
  json out = {{"request", request}, {"mode", "match"}, {"strategy", strategy}};
  if (!outcome.error.empty()) {
    out["error"] = outcome.error;
  } else {
    out["found"] = !outcome.words.empty();
    out["entries"] = outcome.words;
    out["cut"] = outcome.cut;
    out["timedOut"] = outcome.timedOut;
  }
  return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace vokadic::match
