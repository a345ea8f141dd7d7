#include "frontend/suggestions.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "frontend/text_fold.h"

namespace vokadic::frontend {
namespace {

// Costs in quarters of an edit (see WeightedEditDistance).
constexpr size_t kEditCost = 4;
constexpr size_t kSwapCost = 3;
constexpr size_t kDoublingCost = 2;
// The most LetterMask and PairMask bits an edit changes, per unit of its
// cost: a substitution changes 2 letter bits for 4 units (one each way) and
// 4 pair bits; an insertion 1 letter bit and 3 pair bits; a swap no letter
// bit and 6 pair bits (three pairs go, three come) for 3 units; a doubling
// no letter bit and 1 pair bit for 2 units.
constexpr size_t kUnitsPerLetterBit = 2;
constexpr size_t kPairBitsPerUnit = 2;
// Keys up to kOneEditUpTo characters allow one edit, longer ones two.
constexpr size_t kOneEditUpTo = 4;
constexpr size_t kMostEdits = 2;
// A headword the text begins with must be this long to be offered.
constexpr size_t kShortestLeadingWord = 2;
// Completions taken from the prefix range, in key order, before ranking.
constexpr size_t kMostCompletions = 64;

size_t AllowedEdits(size_t length) { return length <= kOneEditUpTo ? 1 : kMostEdits; }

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
// bytes.
template <typename B>
size_t Distance(std::u32string_view a, std::basic_string_view<B> b, size_t bound, EditRows* rows) {
  const size_t tooFar = bound + 1;
  const size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap * kDoublingCost > bound) return tooFar;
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
  // Every cell read is written first: `before` only from the third row.
  before.resize(b.size() + 1);
  current.resize(b.size() + 1);
  previous.resize(b.size() + 1);
  previous[0] = 0;
  for (size_t j = 1; j <= b.size(); ++j) previous[j] = previous[j - 1] + addCost(j);
  // The least cost in the row before, for the early stop: a swap reaches
  // back two rows.
  size_t previousLeast = 0;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = previous[0] + dropCost(i);
    size_t rowLeast = current[0];
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = same(a[i - 1], b[j - 1]) ? 0 : kEditCost;
      size_t best = std::min({previous[j] + dropCost(i), current[j - 1] + addCost(j),
                              previous[j - 1] + change});
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1])) {
        best = std::min(best, before[j - 2] + kSwapCost);
      }
      current[j] = best;
      rowLeast = std::min(rowLeast, best);
    }
    if (rowLeast > bound && previousLeast > bound) return tooFar;
    previousLeast = rowLeast;
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return std::min(previous[b.size()], tooFar);
}

// The keys of `group` (each `length` characters) that begin with
// `initial`, as a range of its entries.
std::pair<size_t, size_t> InitialRange(const LengthGroup& group, size_t length, char32_t initial) {
  const auto initialAt = [&](size_t k) { return group.chars[k * length]; };
  size_t low = 0, high = group.positions.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (initialAt(middle) < initial) low = middle + 1; else high = middle;
  }
  size_t end = low;
  high = group.positions.size();
  while (end < high) {
    const size_t middle = end + (high - end) / 2;
    if (initialAt(middle) <= initial) end = middle + 1; else high = middle;
  }
  return {low, end};
}

struct Candidate {
  uint32_t position;  // in index.sorted()
  size_t cost;        // weighted edits
  size_t shared;      // SharedEnds
};

}  // namespace

size_t WeightedEditDistance(std::u32string_view a, std::u32string_view b, size_t bound) {
  EditRows rows;
  return Distance(a, b, bound, &rows);
}

std::vector<std::string> Suggest(const HeadwordIndex& index, std::string_view text, size_t limit) {
  const std::string key = FoldKey(text);
  const std::u32string chars = CodePoints(key);
  if (chars.empty() || limit == 0) return {};
  const std::vector<Headword>& words = index.sorted();
  std::vector<Candidate> candidates;
  std::unordered_set<uint32_t> seen;
  const auto add = [&](uint32_t position, size_t cost) {
    if (!seen.insert(position).second) return false;
    candidates.push_back(Candidate{position, cost, 0});
    return true;
  };

  // Near in spelling: only keys of a near length, and only those whose
  // letters and letter pairs differ from the text's in few enough places
  // to be in reach (LetterMask, PairMask). Once `limit` candidates are in
  // hand, one that costs more than all of them can never be shown, so the
  // reach shrinks to the dearest of them.
  const size_t allowed = AllowedEdits(chars.size());
  size_t reach = allowed * kEditCost;  // in the units Distance counts
  std::vector<size_t> best;            // the cheapest costs found, at most `limit`
  EditRows rows;
  const uint32_t letters = LetterMask(chars);
  const uint64_t pairs = PairMask(chars);
  const bool wide = IsWide(chars);
  const auto consider = [&](uint32_t position, std::u32string_view candidate) {
    const size_t cost = Distance(chars, candidate, reach, &rows);
    if (cost > reach || !add(position, cost)) return;
    best.insert(std::upper_bound(best.begin(), best.end(), cost), cost);
    if (best.size() > limit) best.pop_back();
    if (best.size() == limit) reach = best.back();
  };
  const auto scan = [&](const LengthGroup& group, size_t length, size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
      if (static_cast<size_t>(std::popcount(group.letters[k] ^ letters)) * kUnitsPerLetterBit >
              reach ||
          static_cast<size_t>(std::popcount(group.pairs[k] ^ pairs)) > kPairBitsPerUnit * reach) {
        continue;
      }
      consider(group.positions[k], std::u32string_view(group.chars).substr(k * length, length));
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
  std::vector<std::pair<size_t, size_t>> sameInitial;
  for (const size_t length : lengths) {
    const LengthGroup& group = index.OfLength(length, wide);
    sameInitial.push_back(InitialRange(group, length, chars[0]));
    if (inReach(length)) scan(group, length, sameInitial.back().first, sameInitial.back().second);
  }
  if (!wide && reach <= kEditCost) {
    // Within one edit, a key with another first character is the text
    // with its first character changed, dropped or swapped with the
    // second, or with one put before it: looked up, not scanned.
    std::vector<std::u32string> variants{chars.substr(1)};
    if (chars.size() > 1 && chars[0] != chars[1]) {
      variants.push_back(std::u32string{chars[1], chars[0]} + chars.substr(2));
    }
    for (const char32_t initial : index.initials()) {
      if (initial == chars[0]) continue;
      variants.push_back(initial + chars.substr(1));
      variants.push_back(initial + chars);
    }
    for (const std::u32string& variant : variants) {
      const std::string wanted = ToUtf8(variant);
      const auto [from, to] = index.KeyRange(wanted);
      for (size_t i = from; i < to && words[i].key == wanted; ++i) {
        consider(static_cast<uint32_t>(i), variant);
      }
    }
  } else {
    for (size_t n = 0; n < lengths.size(); ++n) {
      if (!inReach(lengths[n])) continue;
      const LengthGroup& group = index.OfLength(lengths[n], wide);
      scan(group, lengths[n], 0, sameInitial[n].first);
      scan(group, lengths[n], sameInitial[n].second, group.positions.size());
    }
  }
  // Longer words that begin with the text.
  const auto [first, last] = index.KeyRange(key);
  for (size_t i = first; i < last && i < first + kMostCompletions; ++i) {
    add(static_cast<uint32_t>(i), (words[i].length - chars.size()) * kEditCost);
  }
  // Shorter Chinese words the text begins with, as the engine takes the
  // longest word at the start of a Chinese text. (An English text's first
  // word is all that is compared.)
  for (size_t length = kShortestLeadingWord; wide && length < chars.size(); ++length) {
    const std::string leading = ToUtf8(std::u32string_view(chars).substr(0, length));
    const auto [from, to] = index.KeyRange(leading);
    for (size_t i = from; i < to && words[i].key == leading; ++i) {
      add(static_cast<uint32_t>(i), (chars.size() - length) * kEditCost);
    }
  }
  for (Candidate& candidate : candidates) {
    candidate.shared = SharedEnds(chars, CodePoints(words[candidate.position].key));
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.cost != b.cost) return a.cost < b.cost;
    if (a.shared != b.shared) return a.shared > b.shared;
    return a.position < b.position;
  });
  std::vector<std::string> out;
  for (const Candidate& candidate : candidates) {
    if (out.size() == limit) break;
    out.push_back(words[candidate.position].text);
  }
  return out;
}

}  // namespace vokadic::frontend
