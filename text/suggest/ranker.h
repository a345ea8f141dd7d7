// The ranking behind Suggest: candidates gathered pass by pass (near in
// spelling, completions, leading Chinese words), then put in order.
#ifndef VOKADIC_TEXT_SUGGEST_RANKER_H_
#define VOKADIC_TEXT_SUGGEST_RANKER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/headwords/headword_index.h"
#include "text/suggest/count_filter.h"
#include "text/suggest/edit_distance.h"
#include "text/suggest/lane_distances.h"

namespace vokadic::text {

// The candidates for one folded, non-empty text and at most `limit`
// suggestions (limit > 0). Each headword is taken once, by the first pass
// that finds it, and only when a lookup can find it (FoundByLookup).
class Ranker {
 public:
  Ranker(const HeadwordIndex& index, const std::u32string& text, size_t limit);
  ~Ranker();
  Ranker(const Ranker&) = delete;
  Ranker& operator=(const Ranker&) = delete;

  // Keys within a few edits of the text (one for texts of up to four
  // characters, two beyond), measured by weighted edits. Once `limit` are
  // in hand, one that costs more than all of them can never be shown, so
  // the reach shrinks to the dearest.
  void AddNearInSpelling();
  // Longer words that begin with the text, at most kMostCompletions in key
  // order, each costing an edit for each character it adds.
  void AddCompletions();
  // For a Chinese text, the shorter words it begins with (the engine takes
  // the longest word at the start of a Chinese text), each costing an edit
  // for each character it leaves off. An English text's first word is all
  // that is compared, so it has none.
  void AddLeadingWords();
  // The candidates ranked by cost, then by the characters they share with
  // the text at both ends, then by key and by headword; the first `limit`.
  std::vector<std::string> InOrder();

 private:
  struct Candidate {
    uint32_t word;  // in the index
    size_t cost;    // weighted edits
    size_t shared;  // SharedEnds, worked out for the ordering
    KeyView key;
  };
  // A [from, to) range of one group's keys.
  using KeyRange = std::pair<size_t, size_t>;

  bool Add(uint32_t word, size_t cost, const KeyView& key);
  template <typename Group>
  void Take(const Group& group, size_t k, size_t cost);
  template <typename Group>
  void Measure(const Group& group, size_t k);
  void MeasureWaiting(const NarrowGroup& group);
  template <typename Group>
  void Scan(const Group& group, size_t from, size_t to);
  bool LengthInReach(size_t length) const;

  template <typename GroupOf>
  void SearchGroups(GroupOf groupOf);
  template <typename GroupOf>
  std::vector<KeyRange> ScanSameInitial(GroupOf groupOf);
  void LookUpOneEditAway();
  template <typename GroupOf>
  void ScanOtherInitials(GroupOf groupOf, const std::vector<KeyRange>& sameInitial);

  const HeadwordIndex& index_;
  const std::u32string& text_;  // the caller's, outliving the ranker
  const size_t limit_;
  const bool wide_;
  const CountFilter filter_;
  // The key lengths in reach, nearest the text's first: 0, -1, +1, -2, ...
  std::vector<size_t> lengths_;
  size_t reach_;            // in the units of WeightedEditDistance
  std::vector<size_t> best_;  // the cheapest costs found, at most `limit_`
  std::vector<Candidate> candidates_;
  // The words taken, a bit each in a set kept by the thread, so that a
  // ranking allocates nothing for it; the destructor clears its bits.
  std::vector<uint64_t>& taken_;
  EditRows rows_;
  // Keys that passed the filter, waiting to fill the vector's lanes.
  std::vector<size_t> waiting_;
  const char* waitingKeys_[kMostLanes];
  uint8_t waitingCosts_[kMostLanes];
};

}  // namespace vokadic::text

#endif  // VOKADIC_TEXT_SUGGEST_RANKER_H_
