#include "text/match/match_strategies.h"

#include <algorithm>

#include "text/match/key_scan.h"
#include "text/match/key_words.h"
#include "text/match/regex_guard.h"
#include "text/match/soundex.h"
#include "text/script/text_fold.h"
#include "text/suggest/shared_beginning.h"
#include "text/suggest/suggestions.h"

namespace vokadic::match {
namespace {

using text::HeadwordIndex;

constexpr size_t kLevenshteinReach = 1;

ScanLimits ScanLimitsOf(const MatchLimits& limits) {
  return ScanLimits{.maxResults = limits.maxResults, .budget = limits.budget};
}

MatchOutcome FromScan(ScanOutcome scan) {
  MatchOutcome outcome;
  outcome.words = std::move(scan.words);
  outcome.cut = scan.cut;
  outcome.timedOut = scan.timedOut;
  return outcome;
}

std::u32string Folded(std::string_view word) { return text::CodePoints(text::FoldKey(word)); }

// Keys `matches` accepts, of `minChars` characters or more.
MatchOutcome Scan(const HeadwordIndex& index, size_t minChars, const KeyTest& matches,
                  const MatchLimits& limits) {
  return FromScan(ScanKeys(index, minChars, kMaxKeyChars, matches, ScanLimitsOf(limits)));
}

MatchOutcome Exact(const HeadwordIndex& index, std::string_view word, const MatchLimits& limits) {
  const std::u32string key = Folded(word);
  if (key.empty()) return {};
  return FromScan(ScanKeysWithPrefix(index, key, [&key](std::u32string_view k) { return k == key; },
                                     ScanLimitsOf(limits)));
}

MatchOutcome Prefix(const HeadwordIndex& index, std::string_view word, const MatchLimits& limits) {
  MatchOutcome outcome;
  if (Folded(word).empty()) return outcome;
  // One more than asked for says whether there were more.
  outcome.words = index.WithPrefix(word, limits.maxResults + 1, text::FoundByLookup);
  if (outcome.words.size() > limits.maxResults) {
    outcome.words.resize(limits.maxResults);
    outcome.cut = true;
  }
  return outcome;
}

MatchOutcome Substring(const HeadwordIndex& index, std::string_view word, const MatchLimits& limits) {
  const std::u32string key = Folded(word);
  if (key.empty()) return {};
  return Scan(index, key.size(),
              [&key](std::u32string_view k) { return k.find(key) != std::u32string_view::npos; }, limits);
}

MatchOutcome Suffix(const HeadwordIndex& index, std::string_view word, const MatchLimits& limits) {
  const std::u32string key = Folded(word);
  if (key.empty()) return {};
  return Scan(index, key.size(), [&key](std::u32string_view k) { return k.ends_with(key); }, limits);
}

MatchOutcome Pattern(const HeadwordIndex& index, std::string_view word, Syntax syntax,
                     const MatchLimits& limits) {
  MatchOutcome outcome;
  Regex regex;
  if (!regex.Compile(word, syntax, &outcome.error)) return outcome;
  std::string text;
  const KeyTest matches = [&](std::u32string_view k) {
    text = text::ToUtf8(k);
    return regex.Matches(text);
  };
  const std::u32string beginning = LiteralBeginning(word, syntax);
  if (!beginning.empty()) return FromScan(ScanKeysWithPrefix(index, beginning, matches, ScanLimitsOf(limits)));
  return Scan(index, 0, matches, limits);
}

MatchOutcome Extended(const HeadwordIndex& index, std::string_view word, const MatchLimits& limits) {
  return Pattern(index, word, Syntax::kExtended, limits);
}

MatchOutcome Basic(const HeadwordIndex& index, std::string_view word, const MatchLimits& limits) {
  return Pattern(index, word, Syntax::kBasic, limits);
}

MatchOutcome SoundsLike(const HeadwordIndex& index, std::string_view word, const MatchLimits& limits) {
  const std::string code = Soundex(Folded(word));
  if (code.empty()) return {};
  return Scan(index, 1, [&code](std::u32string_view k) { return Soundex(k) == code; }, limits);
}

MatchOutcome Levenshtein(const HeadwordIndex& index, std::string_view word, const MatchLimits& limits) {
  const std::u32string key = Folded(word);
  if (key.empty()) return {};
  const size_t shortest = key.size() > kLevenshteinReach ? key.size() - kLevenshteinReach : 1;
  return FromScan(ScanKeys(index, shortest, key.size() + kLevenshteinReach,
                           [&key](std::u32string_view k) {
                             return WithinOneEdit(key, k);
                           },
                           ScanLimitsOf(limits)));
}

// A whole word of the key, or its first or last, is the word's key.
template <WordPlace place>
MatchOutcome WordOf(const HeadwordIndex& index, std::string_view word, const MatchLimits& limits) {
  const std::u32string key = Folded(word);
  if (key.empty()) return {};
  const KeyTest matches = [&key](std::u32string_view k) { return HasWordAt(k, key, place); };
  // A first word begins its key.
  if (place == WordPlace::kFirst) return FromScan(ScanKeysWithPrefix(index, key, matches, ScanLimitsOf(limits)));
  return Scan(index, key.size(), matches, limits);
}

// The host's suggestions for a miss: ranked by edits, or what begins as
// the word does when nothing is near.
MatchOutcome Nearest(const HeadwordIndex& index, std::string_view word, const MatchLimits& limits) {
  MatchOutcome outcome;
  const size_t count = std::min(limits.suggestions != 0 ? limits.suggestions : text::kDefaultSuggestions,
                                limits.maxResults);
  outcome.words = text::Suggest(index, word, count);
  if (outcome.words.empty()) outcome.words = text::SharingLongestBeginning(index, word, count);
  return outcome;
}

constexpr MatchStrategy kTable[] = {
    {"exact", "Match headwords exactly (letter case and accents aside)", Exact},
    {"prefix", "Match prefixes", Prefix},
    {"substring", "Match substring occurring anywhere in a headword", Substring},
    {"suffix", "Match suffixes", Suffix},
    {"re", "POSIX 1003.2 (modern) regular expressions", Extended},
    {"regexp", "Old (basic) regular expressions", Basic},
    {"soundex", "Match using SOUNDEX algorithm", SoundsLike},
    {"lev", "Match headwords within Levenshtein distance one", Levenshtein},
    {"word", "Match separate words within headwords", WordOf<WordPlace::kAny>},
    {"first", "Match the first word within headwords", WordOf<WordPlace::kFirst>},
    {"last", "Match the last word within headwords", WordOf<WordPlace::kLast>},
    {"nearest", "The nearest headwords, as suggested for a miss", Nearest, false},
    // The phrases a word begins, with their glosses, come from the engine
    // rather than the index: the server answers that strategy itself.
    {"phrases", "Every phrase that begins with the word, the most used first", nullptr, false, true},
};

// Two answers in key order as one, at most `limit` headwords.
MatchOutcome Merged(MatchOutcome a, MatchOutcome b, size_t limit) {
  MatchOutcome out;
  out.timedOut = a.timedOut || b.timedOut;
  out.cut = a.cut || b.cut;
  std::vector<std::pair<std::u32string, std::string>> keyed;
  for (std::vector<std::string>* words : {&a.words, &b.words}) {
    for (std::string& w : *words) keyed.emplace_back(Folded(w), std::move(w));
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  if (keyed.size() > limit) {
    keyed.resize(limit);
    out.cut = true;
  }
  for (auto& [key, word] : keyed) out.words.push_back(std::move(word));
  return out;
}

}  // namespace

std::span<const MatchStrategy> MatchStrategies() { return kTable; }

std::vector<const MatchStrategy*> OfferedStrategies() {
  std::vector<const MatchStrategy*> offered;
  for (const MatchStrategy& s : kTable) {
    if (s.run != nullptr || s.fromEntry) offered.push_back(&s);
  }
  return offered;
}

const MatchStrategy* FindStrategy(std::string_view name) {
  static constexpr MatchStrategy kDefault{kDefaultStrategy, "The host's suggestions", Nearest, false};
  if (name == kDefaultStrategy) return &kDefault;
  for (const MatchStrategy& s : kTable) {
    const bool same = std::equal(name.begin(), name.end(), s.name.begin(), s.name.end(), [](char a, char b) {
      return text::LowerCase(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
    });
    if (same && (s.run != nullptr || s.fromEntry)) return &s;
  }
  return nullptr;
}

MatchOutcome Match(const MatchSources& sources, std::string_view strategy, std::string_view word,
                   const MatchLimits& limits) {
  const MatchStrategy* found = FindStrategy(strategy);
  if (found == nullptr) {
    MatchOutcome outcome;
    outcome.error = "unknown strategy \"" + std::string(strategy) + "\"";
    return outcome;
  }
  if (found->run == nullptr) {
    MatchOutcome outcome;
    outcome.error = "the " + std::string(found->name) +
                    " strategy lists a word's related phrases: vokadic --related WORD";
    return outcome;
  }
  const auto start = std::chrono::steady_clock::now();
  MatchOutcome outcome = found->run(*sources.words, word, limits);
  if (sources.phrases == nullptr || !found->phrasesToo || !outcome.error.empty()) return outcome;
  // The phrases get what is left of the time.
  MatchLimits rest = limits;
  rest.budget = std::max(limits.budget - (std::chrono::steady_clock::now() - start),
                         std::chrono::steady_clock::duration::zero());
  MatchOutcome phrases = found->run(*sources.phrases, word, rest);
  return Merged(std::move(outcome), std::move(phrases), limits.maxResults);
}

MatchOutcome Match(const HeadwordIndex& index, std::string_view strategy, std::string_view word,
                   const MatchLimits& limits) {
  return Match(MatchSources{&index, nullptr}, strategy, word, limits);
}

}  // namespace vokadic::match
