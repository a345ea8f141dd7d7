#include "server/http_headwords.h"

#include <algorithm>

#include "server/query_string.h"
#include "text/match/match_json.h"
#include "text/output/every_dictionary.h"

namespace vokadic::server {
namespace {

constexpr char kMatchPath[] = "/api/match";
constexpr char kPrefixPath[] = "/api/prefix";
constexpr char kGlobPath[] = "/api/glob";

HttpAnswer Json(unsigned code, std::string body) {
  HttpAnswer answer;
  answer.status = code;
  answer.contentType = kJsonType;
  answer.body = std::move(body);
  answer.api = true;
  return answer;
}

}  // namespace

std::optional<HttpAnswer> HeadwordListAnswer(std::string_view path, std::string_view query,
                                             const DictDatabase& whole) {
  const bool matching = path == kMatchPath;
  if (!matching && path != kPrefixPath && path != kGlobPath) return std::nullopt;
  QueryParameters parameters;
  std::string error;
  if (!ParseQuery(query, &parameters, &error)) return ErrorAnswer(status::kBadRequest, error);
  for (const auto& [name, value] : parameters) {
    if (name != "q" && !(matching && name == "strategy")) {
      return ErrorAnswer(status::kBadRequest, "unknown parameter \"" + name + "\"");
    }
  }
  const auto text = parameters.find("q");
  if (text == parameters.end() || text->second.empty()) {
    return ErrorAnswer(status::kBadRequest, "parameter \"q\" is missing");
  }
  const text::HeadwordIndex* index = whole.headwords->Get(&error);
  if (index == nullptr) return ErrorAnswer(status::kInternalError, error);
  match::MatchSources sources{index, nullptr};
  if (whole.phrases != nullptr && (sources.phrases = whole.phrases->Get(&error)) == nullptr) {
    return ErrorAnswer(status::kInternalError, error);
  }
  const auto strategyParameter = parameters.find("strategy");
  const std::string strategy = !matching ? std::string(path == kGlobPath ? "glob" : "prefix")
                               : strategyParameter == parameters.end()
                                   ? std::string(match::kDefaultStrategy)
                                   : strategyParameter->second;
  match::MatchOutcome outcome;
  if (path == kGlobPath) {
    // One more than given says whether there were more.
    outcome.words = index->Matching(text->second, match::kMaxMatches + 1);
    outcome.cut = outcome.words.size() > match::kMaxMatches;
    if (outcome.cut) outcome.words.resize(match::kMaxMatches);
  } else {
    if (match::FindStrategy(strategy) == nullptr) {
      return ErrorAnswer(status::kBadRequest, "unknown strategy \"" + strategy + "\"");
    }
    outcome = match::Match(sources, strategy, text->second);
  }
  const unsigned code = !outcome.error.empty() ? status::kBadRequest
                        : outcome.words.empty() ? status::kNotFound
                                                : status::kOk;
  return Json(code, match::JsonMatch(strategy, text->second, outcome));
}

std::vector<Lookup> EachDictionaryLookups(const Lookup& lookup, const std::vector<DictDatabase>& databases) {
  std::vector<Lookup> lookups;
  for (const DictDatabase& d : databases) {
    lookups.push_back(lookup);
    lookups.back().dictionary = d.dictionary;
  }
  return lookups;
}

HttpAnswer EachDictionaryAnswer(const std::string& request, std::vector<std::optional<text::Reply>> replies,
                                const std::vector<DictDatabase>& databases) {
  std::vector<text::DictionaryReply> named;
  for (size_t i = 0; i < replies.size() && i < databases.size(); ++i) {
    if (!replies[i]) return ErrorAnswer(status::kInternalError, "the lookup failed");
    if (!replies[i]->error.empty()) return ErrorAnswer(status::kBadRequest, replies[i]->error);
    named.push_back({databases[i].name, std::move(*replies[i])});
  }
  const bool found = std::any_of(named.begin(), named.end(),
                                 [](const text::DictionaryReply& one) { return one.reply.found; });
  return Json(found ? status::kOk : status::kNotFound, text::JsonEveryDictionary(request, named));
}

}  // namespace vokadic::server
