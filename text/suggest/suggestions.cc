#include "text/suggest/suggestions.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <type_traits>
#include <vector>

#include "text/suggest/count_scan.h"
#include "text/suggest/edit_costs.h"
#include "text/suggest/lane_distances.h"
#include "text/script/text_fold.h"


namespace vokadic::text {
namespace {

// The least cost in units of a change to LetterCounts: a substitution
// changes 2 counts for 4 units, an insertion or deletion 1 for 4 (2 when it
// doubles a letter); a swap changes none.
constexpr size_t kUnitsPerCount = 2;
// The longest text whose shared counts a byte sums without saturating.
constexpr size_t kMostCounted = UINT8_MAX;
// Keys up to kOneEditUpTo characters allow one edit, longer ones two.
constexpr size_t kOneEditUpTo = 4;
constexpr size_t kMostEdits = 2;
// A headword the text begins with must be this long to be offered.
constexpr size_t kShortestLeadingWord = 2;
// Completions taken from the prefix range, in key order, before ranking.
constexpr size_t kMostCompletions = 64;

// The most characters of a Chinese text that the engine looks up whole
// (ten GB2312 bytes).
constexpr size_t kLongestWholeChinese = 5;
constexpr unsigned char kLastAscii = 0x7F;
// A UTF-8 byte that continues a character is 10xxxxxx.
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuationBits = 0x80;

size_t AllowedEdits(size_t length) { return length <= kOneEditUpTo ? 1 : kMostEdits; }

// The set of words a ranking has taken: a bit a word, in 64-bit slots,
// grown this many slots past the one needed.
constexpr size_t kWordsPerSlot = 64;
constexpr size_t kSlotsGrown = 1024;
uint64_t WordBit(uint32_t word) { return uint64_t{1} << (word % kWordsPerSlot); }

// The letter counts a key of `length` shares with the text, at least, for
// the key to be within `reach`. A key and a text whose counts are exact
// (the text's at most kMostPackedCount, the key's capped there) differ in their counts by length + text length -
// 2 * shared, where shared is the sum over classes of the lesser count;
// each unit of that difference costs kUnitsPerCount.
size_t SharedCountsNeeded(size_t length, size_t textLength, size_t reach) {
  const size_t most = reach / kUnitsPerCount;
  const size_t total = length + textLength;
  return total <= most ? 0 : (total - most + 1) / 2;
}

// Calls `pass(k)` for each key k in [from, to) of `group` that shares at
// least `needed()` letter counts with the text (`needed` may grow as it
// goes, never shrink). The counts of kScanBatch keys are summed at once;
// most batches hold no key with enough in common.
template <typename Char, typename Needed, typename Pass>
void ScanCounts(const KeyGroup<Char>& group, size_t from, size_t to,
                const std::vector<TextClass>& text, Needed needed, Pass pass) {
  static const SharedCountSums sums = FastestSharedCountSums();
  if (from >= to) return;
  const size_t stride = PackedRowBytes(group.count);
  // Whole batches, as the counts are packed; the keys outside [from, to)
  // at either end are summed too, not passed.
  for (size_t first = from / kScanBatch * kScanBatch; first < to; first += kScanBatch) {
    uint8_t shared[kScanBatch];
    size_t least = needed();
    uint64_t passing = sums(group.counts + PackedByte(first), stride, text.data(), text.size(),
                            static_cast<uint8_t>(least), shared);
    if (from > first) passing &= ~uint64_t{0} << (from - first);
    if (to - first < kScanBatch) passing &= (uint64_t{1} << (to - first)) - 1;
    while (passing != 0) {
      const auto i = static_cast<size_t>(__builtin_ctzll(passing));
      passing &= passing - 1;
      if (shared[i] < least) continue;
      pass(first + i);
      least = needed();
    }
  }
}

// Characters two keys share at their start and at their end: a typo
// usually leaves both ends of a word alone.
size_t SharedEnds(std::u32string_view a, std::u32string_view b) {
  const size_t front = static_cast<size_t>(
      std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
  const size_t back = static_cast<size_t>(
      std::mismatch(a.rbegin(), a.rend(), b.rbegin(), b.rend()).first - a.rbegin());
  return front + std::min(back, std::min(a.size(), b.size()) - front);
}

// Three rows of the optimal-string-alignment table, kept across calls.
struct EditRows {
  std::vector<size_t> before, previous, current;
};

// Weighted edits between `a` and `b` (see WeightedEditDistance), or
// `bound + 1` beyond `bound`. `b` holds characters (char32_t) or ASCII
// bytes. Only a band of each row is worked out: a cell i, j costs at
// least a doubling for each step off the diagonal, and the rest at least
// one for each step between its diagonal and the last cell's, so outside
// the band no path can end within the bound; the cells just outside it
// read as beyond the bound.
template <typename B>
size_t Distance(std::u32string_view a, std::basic_string_view<B> b, size_t bound, EditRows* rows) {
  const size_t tooFar = bound + 1;
  const size_t m = a.size(), n = b.size();
  const size_t gap = m > n ? m - n : n - m;
  if (gap * kDoublingCost > bound) return tooFar;
  // Offsets d = j - i in the band: |d| + |d + m - n| doublings in reach.
  const auto inBand = [&](std::ptrdiff_t d) {
    const std::ptrdiff_t toLast = d + static_cast<std::ptrdiff_t>(m) - static_cast<std::ptrdiff_t>(n);
    return static_cast<size_t>(std::abs(d) + std::abs(toLast)) * kDoublingCost <= bound;
  };
  // The band's offsets, from the last cell's (always in it).
  std::ptrdiff_t lowest = static_cast<std::ptrdiff_t>(n) - static_cast<std::ptrdiff_t>(m);
  std::ptrdiff_t highest = lowest;
  while (inBand(lowest - 1)) --lowest;
  while (inBand(highest + 1)) ++highest;
  auto& [before, previous, current] = *rows;
  const auto same = [](char32_t x, B y) { return x == static_cast<char32_t>(y); };
  // Dropping a[i - 1], or adding b[j - 1]: cheap when it doubles or
  // undoubles the letter before it.
  const auto dropCost = [&](size_t i) {
    return i > 1 && a[i - 1] == a[i - 2] ? kDoublingCost : kEditCost;
  };
  const auto addCost = [&](size_t j) {
    return j > 1 && b[j - 1] == b[j - 2] ? kDoublingCost : kEditCost;
  };
  // Every cell read is written first: `before` only from the third row,
  // each row's band and the cells either side of it.
  before.resize(n + 1);
  current.resize(n + 1);
  previous.resize(n + 1);
  previous[0] = 0;
  const auto firstRowEnd = static_cast<size_t>(std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(n), highest));
  for (size_t j = 1; j <= firstRowEnd; ++j) previous[j] = previous[j - 1] + addCost(j);
  if (firstRowEnd < n) previous[firstRowEnd + 1] = tooFar;
  // The least cost in the row before, for the early stop: a swap reaches
  // back two rows.
  size_t previousLeast = 0;
  for (size_t i = 1; i <= m; ++i) {
    const auto row = static_cast<std::ptrdiff_t>(i);
    const size_t from = static_cast<size_t>(std::max<std::ptrdiff_t>(1, row + lowest));
    const auto to = static_cast<size_t>(std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(n), row + highest));
    current[0] = -row >= lowest ? previous[0] + dropCost(i) : tooFar;
    if (from > 1) current[from - 1] = tooFar;
    size_t rowLeast = current[0];
    for (size_t j = from; j <= to; ++j) {
      const size_t change = same(a[i - 1], b[j - 1]) ? 0 : kEditCost;
      size_t best = std::min({previous[j] + dropCost(i), current[j - 1] + addCost(j),
                              previous[j - 1] + change});
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1])) {
        best = std::min(best, before[j - 2] + kSwapCost);
      }
      current[j] = best;
      rowLeast = std::min(rowLeast, best);
    }
    if (to < n) current[to + 1] = tooFar;
    if (rowLeast > bound && previousLeast > bound) return tooFar;
    previousLeast = rowLeast;
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return std::min(previous[n], tooFar);
}

struct Candidate {
  uint32_t word;   // in the index
  size_t cost;     // weighted edits
  size_t shared;   // SharedEnds
  KeyView key;
};

}  // namespace

bool FoundByLookup(std::string_view headword) {
  if (headword.empty() || static_cast<unsigned char>(headword.front()) <= kLastAscii) return true;
  // Characters counted by their first UTF-8 bytes.
  const size_t characters = std::count_if(headword.begin(), headword.end(), [](char c) {
    return (static_cast<unsigned char>(c) & kContinuationMask) != kContinuationBits;
  });
  return characters <= kLongestWholeChinese;
}

size_t WeightedEditDistance(std::u32string_view a, std::u32string_view b, size_t bound) {
  EditRows rows;
  return Distance(a, b, bound, &rows);
}

std::vector<std::string> Suggest(const HeadwordIndex& index, std::string_view text, size_t limit) {
  const std::string key = FoldKey(text);
  const std::u32string chars = CodePoints(key);
  if (chars.empty() || limit == 0) return {};
  std::vector<Candidate> candidates;
  // The words taken, a bit each in a set kept by the thread, so that a
  // ranking allocates nothing for it; each candidate's bit is cleared on
  // the way out.
  thread_local std::vector<uint64_t> taken;
  struct Untake {
    const std::vector<Candidate>& candidates;
    ~Untake() {
      for (const Candidate& c : candidates) taken[c.word / kWordsPerSlot] &= ~WordBit(c.word);
    }
  } untake{candidates};
  const auto add = [&](uint32_t word, size_t cost, const KeyView& view) {
    const size_t slot = word / kWordsPerSlot;
    if (slot >= taken.size()) taken.resize(slot + kSlotsGrown);
    if ((taken[slot] & WordBit(word)) != 0) return false;
    // One a lookup cannot find would send the reader round in a circle.
    if (!FoundByLookup(index.Text(word))) return false;
    taken[slot] |= WordBit(word);
    candidates.push_back(Candidate{word, cost, 0, view});
    return true;
  };

  // Near in spelling: only keys of a near length, and only those whose
  // letters differ from the text's in few enough places to be in reach
  // (LetterCounts, ScanCounts). Once `limit` candidates are in
  // hand, one that costs more than all of them can never be shown, so the
  // reach shrinks to the dearest of them.
  const size_t allowed = AllowedEdits(chars.size());
  size_t reach = allowed * kEditCost;  // in the units Distance counts
  std::vector<size_t> best;            // the cheapest costs found, at most `limit`
  EditRows rows;
  uint8_t counts[kLetterClasses];
  LetterCounts(chars.data(), chars.size(), counts);
  std::vector<TextClass> classes;
  // A text with more of one class than a packed count holds, or too long
  // for a byte's sum, is not filtered: the lesser of its count and a
  // capped one would understate what they share.
  bool filtered = chars.size() <= kMostCounted;
  for (size_t c = 0; c < kLetterClasses; ++c) {
    if (counts[c] > 0) classes.push_back(TextClass{c, counts[c]});
    filtered = filtered && counts[c] <= kMostPackedCount;
  }
  const bool wide = IsWide(chars);
  // Takes key k of `group` when `cost`, its distance if within the reach
  // it was worked out for, is within the reach now.
  const auto take = [&](const auto& group, size_t k, size_t cost) {
    if (cost > reach) return;
    const KeyView view = ViewOf(group, k);
    for (uint32_t word = group.firstWord[k]; word < group.firstWord[k + 1]; ++word) {
      if (!add(word, cost, view)) continue;
      best.insert(std::upper_bound(best.begin(), best.end(), cost), cost);
      if (best.size() > limit) best.pop_back();
      if (best.size() == limit) reach = best.back();
    }
  };
  const auto consider = [&](const auto& group, size_t k) {
    take(group, k,
         Distance(chars, std::basic_string_view(group.Key(k), group.length), reach, &rows));
  };
  // Narrow keys that pass the filter are measured a vector's lanes at a time, then
  // taken in their order, each against the reach as it then is: the same
  // keys are taken as one at a time.
  static const LaneDistances batch = FastestLaneDistances();
  std::vector<size_t> waiting;
  const char* waitingKeys[kMostLanes];
  uint8_t waitingCosts[kMostLanes];
  const auto measureWaiting = [&](const NarrowGroup& group) {
    for (size_t l = 0; l < waiting.size(); ++l) waitingKeys[l] = group.Key(waiting[l]);
    batch.distances(chars, waitingKeys, waiting.size(), group.length, reach, waitingCosts);
    for (size_t l = 0; l < waiting.size(); ++l) take(group, waiting[l], waitingCosts[l]);
    waiting.clear();
  };
  const auto scan = [&](const auto& group, size_t from, size_t to) {
    bool batched = false;
    if constexpr (std::is_same_v<std::decay_t<decltype(group)>, NarrowGroup>) {
      batched = group.length <= kMostLaneKeyLength && reach <= kMostLaneBound;
    }
    const auto pass = [&](size_t k) {
      if constexpr (std::is_same_v<std::decay_t<decltype(group)>, NarrowGroup>) {
        if (batched) {
          waiting.push_back(k);
          if (waiting.size() == batch.lanes) measureWaiting(group);
          return;
        }
      }
      consider(group, k);
    };
    if (!filtered) {
      for (size_t k = from; k < to; ++k) pass(k);
    } else {
      ScanCounts(group, from, to, classes,
                 [&] { return SharedCountsNeeded(group.length, chars.size(), reach); }, pass);
    }
    if constexpr (std::is_same_v<std::decay_t<decltype(group)>, NarrowGroup>) {
      if (!waiting.empty()) measureWaiting(group);
    }
  };
  // The lengths in reach, nearest the text's first: 0, -1, +1, -2, +2, ...
  std::vector<size_t> lengths;
  for (size_t step = 0; step <= 2 * allowed; ++step) {
    const size_t gap = (step + 1) / 2;
    if (step % 2 == 1 && gap >= chars.size()) continue;
    lengths.push_back(step % 2 == 1 ? chars.size() - gap : chars.size() + gap);
  }
  const auto inReach = [&](size_t length) {
    const size_t gap = length > chars.size() ? length - chars.size() : chars.size() - length;
    return gap * kDoublingCost <= reach;
  };
  // First the keys that share the text's first character, as most slips
  // leave it alone (each group is in key order, so they stand together).
  const auto search = [&](const auto& groupOf) {
    std::vector<std::pair<size_t, size_t>> sameInitial;
    for (const size_t length : lengths) {
      const auto& group = groupOf(length);
      sameInitial.push_back(PrefixRange(group, std::u32string_view(chars).substr(0, 1)));
      if (inReach(length)) scan(group, sameInitial.back().first, sameInitial.back().second);
    }
    if (!wide && reach <= kEditCost) {
      // Within one edit, a key with another first character is the text
      // with its first character changed, dropped or swapped with the
      // second, or with one put before it: looked up, not scanned.
      std::vector<std::u32string> variants{chars.substr(1)};
      if (chars.size() > 1 && chars[0] != chars[1]) {
        variants.push_back(std::u32string{chars[1], chars[0]} + chars.substr(2));
      }
      for (const char initial : index.initials()) {
        if (static_cast<char32_t>(initial) == chars[0]) continue;
        variants.push_back(static_cast<char32_t>(initial) + chars.substr(1));
        variants.push_back(static_cast<char32_t>(initial) + chars);
      }
      for (const std::u32string& variant : variants) {
        const NarrowGroup& group = index.Narrow(variant.size());
        const auto [from, to] = PrefixRange(group, variant);
        for (size_t k = from; k < to; ++k) consider(group, k);
      }
      return;
    }
    for (size_t n = 0; n < lengths.size(); ++n) {
      if (!inReach(lengths[n])) continue;
      const auto& group = groupOf(lengths[n]);
      scan(group, 0, sameInitial[n].first);
      scan(group, sameInitial[n].second, group.size());
    }
  };
  if (wide) {
    search([&](size_t length) -> const WideGroup& { return index.Wide(length); });
    search([&](size_t length) -> const WideGroup& { return index.HanWide(length); });
  } else {
    search([&](size_t length) -> const NarrowGroup& { return index.Narrow(length); });
  }
  // Longer words that begin with the text.
  size_t completions = 0;
  index.ForEachWithPrefix(chars, [&](const KeyView& view, uint32_t from, uint32_t to) {
    for (uint32_t word = from; word < to && completions < kMostCompletions; ++word, ++completions) {
      add(word, (view.length - chars.size()) * kEditCost, view);
    }
    return completions < kMostCompletions;
  });
  // Shorter Chinese words the text begins with, as the engine takes the
  // longest word at the start of a Chinese text. (An English text's first
  // word is all that is compared.)
  for (size_t length = kShortestLeadingWord; wide && length < chars.size(); ++length) {
    const std::u32string_view leading = std::u32string_view(chars).substr(0, length);
    const auto addKeys = [&](const auto& group) {
      const auto [from, to] = PrefixRange(group, leading);
      for (size_t k = from; k < to; ++k) {
        for (uint32_t word = group.firstWord[k]; word < group.firstWord[k + 1]; ++word) {
          add(word, (chars.size() - length) * kEditCost, ViewOf(group, k));
        }
      }
    };
    if (IsWide(leading)) {
      addKeys(index.Wide(length));
      addKeys(index.HanWide(length));
    } else {
      addKeys(index.Narrow(length));
    }
  }
  for (Candidate& candidate : candidates) {
    candidate.shared = SharedEnds(chars, candidate.key.Chars());
  }
  std::sort(candidates.begin(), candidates.end(), [&index](const Candidate& a, const Candidate& b) {
    if (a.cost != b.cost) return a.cost < b.cost;
    if (a.shared != b.shared) return a.shared > b.shared;
    const int byKey = CompareKeys(a.key, b.key);
    return byKey != 0 ? byKey < 0 : index.Text(a.word) < index.Text(b.word);
  });
  std::vector<std::string> out;
  for (const Candidate& candidate : candidates) {
    if (out.size() == limit) break;
    out.emplace_back(index.Text(candidate.word));
  }
  return out;
}

}  // namespace vokadic::text
