#include "text/match/key_scan.h"

#include <algorithm>

#include "text/suggest/suggestions.h"

namespace vokadic::match {
namespace {

using text::HeadwordIndex;
using text::KeyView;

// The clock is read once for this many keys: often enough that a scan
// overruns its budget by a fraction of a millisecond at most.
constexpr size_t kKeysPerClockRead = 64;

struct Hit {
  KeyView key;
  uint32_t from, to;
};

// The keys of one group that pass, into `hits`; false once the time is up.
template <typename Group>
bool ScanGroup(const Group& group, const KeyTest& matches, std::chrono::steady_clock::time_point end,
               std::u32string* chars, std::vector<Hit>* hits) {
  for (size_t k = 0; k < group.size(); ++k) {
    if (k % kKeysPerClockRead == 0 && std::chrono::steady_clock::now() > end) return false;
    const KeyView key = text::ViewOf(group, k);
    chars->resize(key.length);
    for (size_t i = 0; i < key.length; ++i) (*chars)[i] = key[i];
    if (matches(*chars)) hits->push_back({key, group.firstWord[k], group.firstWord[k + 1]});
  }
  return true;
}

// Adds the headwords [from, to) that a lookup can find; false, marking the
// outcome cut, when one more would pass the limit.
bool AddWords(const HeadwordIndex& index, uint32_t from, uint32_t to, size_t limit, ScanOutcome* outcome) {
  for (uint32_t word = from; word < to; ++word) {
    const std::string_view text = index.Text(word);
    if (!text::FoundByLookup(text)) continue;
    if (outcome->words.size() == limit) {
      outcome->cut = true;
      return false;
    }
    outcome->words.emplace_back(text);
  }
  return true;
}

}  // namespace

ScanOutcome ScanKeys(const HeadwordIndex& index, size_t minChars, size_t maxChars,
                     const KeyTest& matches, const ScanLimits& limits) {
  ScanOutcome outcome;
  // The Han keys are read on first use: that is the index's reading, not
  // the match's time.
  index.HanWide(0);
  const auto end = std::chrono::steady_clock::now() + limits.budget;
  std::vector<Hit> hits;
  std::u32string chars;
  bool inTime = true;
  for (size_t length = minChars; inTime && length <= std::min(maxChars, kMaxKeyChars); ++length) {
    inTime = ScanGroup(index.Narrow(length), matches, end, &chars, &hits) &&
             ScanGroup(index.Wide(length), matches, end, &chars, &hits) &&
             ScanGroup(index.HanWide(length), matches, end, &chars, &hits);
  }
  outcome.timedOut = !inTime;
  std::sort(hits.begin(), hits.end(),
            [](const Hit& a, const Hit& b) { return text::CompareKeys(a.key, b.key) < 0; });
  for (const Hit& hit : hits) {
    if (!AddWords(index, hit.from, hit.to, limits.maxResults, &outcome)) break;
  }
  return outcome;
}

ScanOutcome ScanKeysWithPrefix(const HeadwordIndex& index, std::u32string_view prefix,
                               const KeyTest& matches, const ScanLimits& limits) {
  ScanOutcome outcome;
  index.HanWide(0);
  const auto end = std::chrono::steady_clock::now() + limits.budget;
  size_t seen = 0;
  std::u32string chars;
  // The keys come in key order: the first headwords found are the answer.
  index.ForEachWithPrefix(prefix, [&](const KeyView& key, uint32_t from, uint32_t to) {
    if (seen++ % kKeysPerClockRead == 0 && std::chrono::steady_clock::now() > end) {
      outcome.timedOut = true;
      return false;
    }
    chars.resize(key.length);
    for (size_t i = 0; i < key.length; ++i) chars[i] = key[i];
    return !matches(chars) || AddWords(index, from, to, limits.maxResults, &outcome);
  });
  return outcome;
}

}  // namespace vokadic::match
