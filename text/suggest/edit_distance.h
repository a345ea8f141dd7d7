// Weighted edit distances, one pair at a time: what the suggestions
// measure a key by when its length or its characters keep it out of the
// vector lanes (lane_distances.h).
#ifndef VOKADIC_TEXT_SUGGEST_EDIT_DISTANCE_H_
#define VOKADIC_TEXT_SUGGEST_EDIT_DISTANCE_H_

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "text/suggest/edit_costs.h"

namespace vokadic::text {

// Edits between `a` and `b` counted in quarters: an insertion, deletion
// or substitution costs 4; a swap of neighbours (thier -> their) 3; an
// insertion or deletion that doubles or undoubles a letter (aple -> apple,
// bananna -> banana) 2, these being the commonest slips. Past `bound`,
// returns `bound + 1`.
size_t WeightedEditDistance(std::u32string_view a, std::u32string_view b, size_t bound);

// Three rows of the optimal-string-alignment table, kept across calls so
// that measuring many keys allocates once.
struct EditRows {
  std::vector<size_t> before, previous, current;
};

// WeightedEditDistance, with `b` of characters (char32_t) or ASCII bytes
// and the rows given. Only a band of each row is worked out: a cell i, j
// costs at least a doubling for each step off the diagonal, and the rest
// at least one for each step between its diagonal and the last cell's, so
// outside the band no path can end within the bound; the cells just
// outside it read as beyond the bound.
template <typename B>
size_t BandedEditDistance(std::u32string_view a, std::basic_string_view<B> b, size_t bound,
                          EditRows* rows) {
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

}  // namespace vokadic::text

#endif  // VOKADIC_TEXT_SUGGEST_EDIT_DISTANCE_H_
