// The headwords that match a word by one of the DICT MATCH strategies,
// found through the engine's own requests: a translate request for exact
// matches, and pages of the word list around the word for the others.
#ifndef VOKADIC_TOOLS_SERVER_WORD_MATCHES_H_
#define VOKADIC_TOOLS_SERVER_WORD_MATCHES_H_

#include <string>
#include <string_view>
#include <vector>

#include "frontend/request.h"

namespace vokadic::server {

struct Strategy {
  const char* name;
  const char* description;
};

// What SHOW STRAT lists, in order.
inline constexpr Strategy kStrategies[] = {
    {"exact", "Match the headword exactly (letter case aside)"},
    {"prefix", "Match headwords that begin with the word"},
    {"lev", "Match headwords within one edit (Levenshtein distance 1) of the word"},
    {"nearest", "The headwords around the word in the word list"},
};
// The strategy "." stands for: lev's matches, or nearest's when lev has none.
inline constexpr std::string_view kDefaultStrategy = ".";

// True for the names above and ".".
bool IsStrategy(std::string_view name);

struct Matches {
  std::string error;  // the word cannot be looked up (no GB2312 form, too long)
  std::vector<std::string> words;
};

// Runs on the engine thread. At most kMaxMatches words, in list order.
Matches FindMatches(frontend::Session* session, std::string_view strategy, const std::string& word);

inline constexpr size_t kMaxMatches = 200;

// The Levenshtein distance between two UTF-8 texts, counted in code points,
// ASCII letter case aside; stops counting past `limit` (returns limit + 1).
size_t EditDistance(std::string_view a, std::string_view b, size_t limit);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_WORD_MATCHES_H_
