// A scan of every key of a headword index, English and Chinese, for the
// match strategies that cannot narrow the keys down by their beginning:
// bounded in time and in the headwords it gives, its answer in key order.
#ifndef VOKADIC_TEXT_MATCH_KEY_SCAN_H_
#define VOKADIC_TEXT_MATCH_KEY_SCAN_H_

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/headwords/headword_index.h"

namespace vokadic::match {

// The longest key looked at: the engine takes no longer text (its 255-byte
// source), so no key of a headword it can find is longer.
inline constexpr size_t kMaxKeyChars = 255;

struct ScanLimits {
  size_t maxResults = 0;
  std::chrono::steady_clock::duration budget{};
};

// What a scan gives: headwords in key order, at most maxResults.
struct ScanOutcome {
  std::vector<std::string> words;
  bool cut = false;       // more keys matched than the headwords given
  bool timedOut = false;  // the budget ran out before every key was seen
};

// Keys of `minChars` to `maxChars` characters that `matches` accepts (it
// gets the key's characters); each key's headwords that a lookup can find
// (text::FoundByLookup).
using KeyTest = std::function<bool(std::u32string_view key)>;
ScanOutcome ScanKeys(const text::HeadwordIndex& index, size_t minChars, size_t maxChars,
                     const KeyTest& matches, const ScanLimits& limits);

// The same over the keys that begin with `prefix` (folded, as keys are)
// alone, found by the index's order: for a strategy whose matches all
// begin with a known text (exact, first, a regular expression anchored
// on a literal beginning).
ScanOutcome ScanKeysWithPrefix(const text::HeadwordIndex& index, std::u32string_view prefix,
                               const KeyTest& matches, const ScanLimits& limits);

}  // namespace vokadic::match

#endif  // VOKADIC_TEXT_MATCH_KEY_SCAN_H_
