// The MATCH strategies every front end offers (the host's --match, DICT's
// MATCH and SHOW STRAT, HTTP's /api/match): one table, each strategy a
// function over the headword index, English and Chinese headwords alike.
#ifndef VOKADIC_TEXT_MATCH_MATCH_STRATEGIES_H_
#define VOKADIC_TEXT_MATCH_MATCH_STRATEGIES_H_

#include <chrono>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/headwords/headword_index.h"

namespace vokadic::match {

// The most headwords one match gives.
inline constexpr size_t kMaxMatches = 200;
// The longest one match may scan the headwords for; what it found by then
// is its answer, marked as cut short.
inline constexpr std::chrono::milliseconds kMatchTimeBudget{250};
// The strategy a client asks for by ".": the host's ranked suggestions.
inline constexpr std::string_view kDefaultStrategy = ".";

struct MatchLimits {
  size_t maxResults = kMaxMatches;
  std::chrono::steady_clock::duration budget = kMatchTimeBudget;
  // How many headwords "." and "nearest" rank (the host's suggestion limit).
  size_t suggestions = 0;  // 0: text::kDefaultSuggestions
};

struct MatchOutcome {
  // Set when the word cannot be matched by the strategy: a regular
  // expression refused or not valid. Nothing else is then meaningful.
  std::string error;
  std::vector<std::string> words;
  bool cut = false;       // more matched than maxResults
  bool timedOut = false;  // kMatchTimeBudget ran out: `words` are those found by then
};

using MatchFunction = MatchOutcome (*)(const text::HeadwordIndex& index, std::string_view word,
                                       const MatchLimits& limits);

struct MatchStrategy {
  std::string_view name;
  std::string_view description;
  // Null for a row kept for a strategy answered elsewhere (not offered).
  MatchFunction run;
  // Whether the phrases are matched too (not by the suggestions, which
  // the host ranks from the words alone).
  bool phrasesToo = true;
  // Offered, though answered from the word's entry by the server rather
  // than from the index (phrases: the phrases a word begins).
  bool fromEntry = false;
};

// What a match looks through: the words and Chinese words, and the
// phrases (none when null).
struct MatchSources {
  const text::HeadwordIndex* words = nullptr;
  const text::HeadwordIndex* phrases = nullptr;
};

// Every row, in the order SHOW STRAT lists them.
std::span<const MatchStrategy> MatchStrategies();
// The strategies offered: the rows that have a function.
std::vector<const MatchStrategy*> OfferedStrategies();
// The strategy of `name` (letter case aside; "." for the default), or
// nullptr when none is offered by that name.
const MatchStrategy* FindStrategy(std::string_view name);

// `strategy`'s matches for `word`, words and phrases in one key order;
// an unknown strategy is an error.
MatchOutcome Match(const MatchSources& sources, std::string_view strategy, std::string_view word,
                   const MatchLimits& limits = {});
// The same over one index.
MatchOutcome Match(const text::HeadwordIndex& index, std::string_view strategy,
                   std::string_view word, const MatchLimits& limits = {});

}  // namespace vokadic::match

#endif  // VOKADIC_TEXT_MATCH_MATCH_STRATEGIES_H_
