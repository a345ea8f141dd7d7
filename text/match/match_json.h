// A match's answer as one line of JSON, for the host and the HTTP API.
#ifndef VOKADIC_TEXT_MATCH_MATCH_JSON_H_
#define VOKADIC_TEXT_MATCH_MATCH_JSON_H_

#include <string>
#include <string_view>

#include "text/match/match_strategies.h"

namespace vokadic::match {

// {"request", "mode": "match", "strategy", "found", "entries", "cut",
// "timedOut"}, or {"request", "mode", "strategy", "error"} when refused.
std::string JsonMatch(std::string_view strategy, const std::string& request, const MatchOutcome& outcome);

}  // namespace vokadic::match

#endif  // VOKADIC_TEXT_MATCH_MATCH_JSON_H_
