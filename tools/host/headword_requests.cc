#include "host/headword_requests.h"

#include <cstdio>
#include <vector>

#include "text/engine/dictionary_names.h"
#include "text/match/match_json.h"
#include "text/match/match_strategies.h"
#include "text/match/phrase_headwords.h"
#include "text/output/every_dictionary.h"
#include "text/output/report.h"

namespace vokadic::host {
namespace {

// Exit statuses, as the host's main has them.
constexpr int kFound = 0;
constexpr int kNotFound = 1;
constexpr int kTrouble = 2;

}  // namespace

bool CheckMatchAndAll(bool match, bool all, bool browse, bool readInput, bool own, std::string* error) {
  const char* option = match ? "--match" : all ? "--all" : nullptr;
  if (option == nullptr) return true;
  if (match && all) {
    *error = "--match and --all cannot be asked at once";
  } else if (own) {
    *error = std::string(option) + " takes no other request";
  } else if (browse) {
    *error = std::string(option) + " has no effect on browse requests";
  } else if (readInput) {
    *error = std::string(option) + " needs its text on the command line";
  } else {
    return true;
  }
  return false;
}

int RunMatch(text::LazyHeadwordIndex* headwords, const std::string& strategy, const std::string& text,
             bool json, size_t suggestions) {
  if (match::FindStrategy(strategy) == nullptr) {
    std::string names;
    for (const match::MatchStrategy* s : match::OfferedStrategies()) names += " " + std::string(s->name);
    std::fprintf(stderr, "vokadic: unknown strategy \"%s\"; the strategies are .%s\n", strategy.c_str(),
                 names.c_str());
    return kTrouble;
  }
  std::string error;
  const text::HeadwordIndex* index = headwords->Get(&error);
  if (index == nullptr) {
    std::fprintf(stderr, "vokadic: %s\n", error.c_str());
    return kTrouble;
  }
  match::LazyPhraseIndex phraseIndex(headwords->folders());
  const text::HeadwordIndex* phrases = phraseIndex.Get(&error);
  if (phrases == nullptr) {
    std::fprintf(stderr, "vokadic: %s\n", error.c_str());
    return kTrouble;
  }
  match::MatchLimits limits;
  limits.suggestions = suggestions;
  const match::MatchOutcome outcome = match::Match(match::MatchSources{index, phrases}, strategy, text, limits);
  if (json) {
    std::printf("%s\n", match::JsonMatch(strategy, text, outcome).c_str());
  } else {
    for (const std::string& word : outcome.words) std::printf("%s\n", word.c_str());
  }
  if (!outcome.error.empty()) {
    std::fprintf(stderr, "vokadic: cannot match \"%s\": %s\n", text.c_str(), outcome.error.c_str());
    return kTrouble;
  }
  if (outcome.cut || outcome.timedOut) {
    std::fprintf(stderr, "vokadic: %s; only the first %zu matches are shown\n",
                 outcome.timedOut ? "the time for a match ran out" : "more headwords match",
                 outcome.words.size());
  }
  return outcome.words.empty() ? kNotFound : kFound;
}

int RunAll(const text::EngineStack& engines, text::Session* session, const text::Options& options,
           const std::string& text, bool json) {
  const std::vector<text::SearchFunction> searches = engines.searches();
  const std::vector<std::string> names = text::DictionaryNames(engines.folders());
  const text::PhraseOrders orders = engines.phraseOrders();
  const std::vector<bool> supplements = engines.supplements();
  std::vector<text::DictionaryReply> replies;
  bool found = false;
  for (size_t i = 0; i < searches.size(); ++i) {
    text::Session one(searches[i], nullptr);
    if (i < orders.size()) one.set_phrase_orders({orders[i]});
    if (i < supplements.size()) one.set_supplements({supplements[i]});
    replies.push_back({i < names.size() ? names[i] : std::string(), one.Run(text::Mode::kLookup, options, text)});
    const text::Reply& reply = replies.back().reply;
    if (!reply.error.empty()) {
      std::fprintf(stderr, "vokadic: %s\n", reply.error.c_str());
      return kTrouble;
    }
    found = found || reply.found;
  }
  // Nothing anywhere: the stack's miss, with its suggestions.
  if (!found) replies.front().reply = session->Run(text::Mode::kLookup, options, text);
  std::fputs((json ? text::JsonEveryDictionary(text, replies) + "\n" : text::TextEveryDictionary(replies)).c_str(),
             stdout);
  return found ? kFound : kNotFound;
}

}  // namespace vokadic::host
