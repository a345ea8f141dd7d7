// The headwords that match a word by one of the DICT MATCH strategies:
// exact matches through the engine's translate request, the others from
// the headword list of the dictionaries (text/headwords/headword_index.h), the
// same list the host's suggestions come from.
#ifndef VOKADIC_TOOLS_SERVER_WORD_MATCHES_H_
#define VOKADIC_TOOLS_SERVER_WORD_MATCHES_H_

#include <string>
#include <string_view>
#include <vector>

#include "text/headwords/headword_index.h"
#include "text/engine/request.h"
#include "server/engine_lookup.h"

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
    {"nearest", "The nearest headwords, as suggested for a miss"},
    {"phrases", "Every phrase that begins with the word, the most used first"},
};
// The strategy answered from the word's entry rather than the headword list.
inline constexpr std::string_view kPhrasesStrategy = "phrases";
// The strategy "." stands for: lev's matches, or nearest's when lev has none.
inline constexpr std::string_view kDefaultStrategy = ".";

// True for the names above and ".".
bool IsStrategy(std::string_view name);

struct Matches {
  // The word cannot be looked up (no GB2312 form, too long), or the
  // headword list cannot be read.
  std::string error;
  std::vector<std::string> words;
};

inline constexpr size_t kMaxMatches = 200;

// The lookup `exact` needs from the engine (the word taken whole), and its
// matches from that lookup's reply.
Lookup ExactLookup(const std::string& word);
Matches ExactMatches(const frontend::Reply& reply);

// The phrases strategy's matches, from the reply to a lookup of the word
// whole with its related phrases (in the order of use they are put in):
// all of them, unlike the other strategies' kMaxMatches.
Matches PhraseMatches(const frontend::Reply& reply);

// The other strategies, from the headword list alone: at most kMaxMatches
// words, prefix matches in list order, the others nearest first.
Matches ListMatches(frontend::LazyHeadwordIndex* headwords, std::string_view strategy,
                    const std::string& word);

// The Levenshtein distance between two UTF-8 texts, counted in characters
// (compare FoldKey forms to set letter case aside); stops counting past
// `limit` (returns limit + 1).
size_t EditDistance(std::string_view a, std::string_view b, size_t limit);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_WORD_MATCHES_H_
