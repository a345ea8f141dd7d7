#include "text/suggest/ranker.h"

#include <algorithm>
#include <type_traits>

#include "text/suggest/suggestions.h"

namespace vokadic::text {
namespace {

// Keys up to kOneEditUpTo characters allow one edit, longer ones two.
constexpr size_t kOneEditUpTo = 4;
constexpr size_t kMostEdits = 2;
// A headword the text begins with must be this long to be offered.
constexpr size_t kShortestLeadingWord = 2;
// Completions taken from the prefix range, in key order, before ranking.
constexpr size_t kMostCompletions = 64;

size_t AllowedEdits(size_t length) { return length <= kOneEditUpTo ? 1 : kMostEdits; }

// The set of words a ranking has taken: a bit a word, in 64-bit slots,
// grown this many slots past the one needed.
constexpr size_t kWordsPerSlot = 64;
constexpr size_t kSlotsGrown = 1024;
uint64_t WordBit(uint32_t word) { return uint64_t{1} << (word % kWordsPerSlot); }

std::vector<uint64_t>& TakenByThisThread() {
  thread_local std::vector<uint64_t> taken;
  return taken;
}

const LaneDistances& Lanes() {
  static const LaneDistances lanes = FastestLaneDistances();
  return lanes;
}

template <typename Group>
constexpr bool kNarrow = std::is_same_v<Group, NarrowGroup>;

std::vector<size_t> LengthsInReach(size_t textLength, size_t allowed) {
  std::vector<size_t> lengths;
  for (size_t step = 0; step <= 2 * allowed; ++step) {
    const size_t gap = (step + 1) / 2;
    if (step % 2 == 1 && gap >= textLength) continue;
    lengths.push_back(step % 2 == 1 ? textLength - gap : textLength + gap);
  }
  return lengths;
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

}  // namespace

Ranker::Ranker(const HeadwordIndex& index, const std::u32string& text, size_t limit)
    : index_(index),
      text_(text),
      limit_(limit),
      wide_(IsWide(text)),
      filter_(CountFilterOf(text)),
      lengths_(LengthsInReach(text.size(), AllowedEdits(text.size()))),
      reach_(AllowedEdits(text.size()) * kEditCost),
      taken_(TakenByThisThread()) {}

Ranker::~Ranker() {
  for (const Candidate& c : candidates_) taken_[c.word / kWordsPerSlot] &= ~WordBit(c.word);
}

bool Ranker::Add(uint32_t word, size_t cost, const KeyView& key) {
  const size_t slot = word / kWordsPerSlot;
  if (slot >= taken_.size()) taken_.resize(slot + kSlotsGrown);
  if ((taken_[slot] & WordBit(word)) != 0) return false;
  // One a lookup cannot find would send the reader round in a circle.
  if (!FoundByLookup(index_.Text(word))) return false;
  taken_[slot] |= WordBit(word);
  candidates_.push_back(Candidate{word, cost, 0, key});
  return true;
}

// Takes the words of key k when `cost`, its distance if within the reach
// it was worked out for, is within the reach now.
template <typename Group>
void Ranker::Take(const Group& group, size_t k, size_t cost) {
  if (cost > reach_) return;
  const KeyView view = ViewOf(group, k);
  for (uint32_t word = group.firstWord[k]; word < group.firstWord[k + 1]; ++word) {
    if (!Add(word, cost, view)) continue;
    best_.insert(std::upper_bound(best_.begin(), best_.end(), cost), cost);
    if (best_.size() > limit_) best_.pop_back();
    if (best_.size() == limit_) reach_ = best_.back();
  }
}

template <typename Group>
void Ranker::Measure(const Group& group, size_t k) {
  Take(group, k,
       BandedEditDistance(text_, std::basic_string_view(group.Key(k), group.length), reach_, &rows_));
}

// The waiting keys measured in the vector's lanes at once, then taken in
// their order, each against the reach as it then is: the same keys are
// taken as one at a time.
void Ranker::MeasureWaiting(const NarrowGroup& group) {
  for (size_t l = 0; l < waiting_.size(); ++l) waitingKeys_[l] = group.Key(waiting_[l]);
  Lanes().distances(text_, waitingKeys_, waiting_.size(), group.length, reach_, waitingCosts_);
  for (size_t l = 0; l < waiting_.size(); ++l) Take(group, waiting_[l], waitingCosts_[l]);
  waiting_.clear();
}

// Keys [from, to) of `group` measured, those the letter-count filter lets
// through when it holds; narrow keys short enough in the lanes.
template <typename Group>
void Ranker::Scan(const Group& group, size_t from, size_t to) {
  bool batched = false;
  if constexpr (kNarrow<Group>) {
    batched = group.length <= kMostLaneKeyLength && reach_ <= kMostLaneBound;
  }
  const auto pass = [&](size_t k) {
    if constexpr (kNarrow<Group>) {
      if (batched) {
        waiting_.push_back(k);
        if (waiting_.size() == Lanes().lanes) MeasureWaiting(group);
        return;
      }
    }
    Measure(group, k);
  };
  if (!filter_.filters) {
    for (size_t k = from; k < to; ++k) pass(k);
  } else {
    ScanCounts(group, from, to, filter_.classes,
               [&] { return SharedCountsNeeded(group.length, text_.size(), reach_); }, pass);
  }
  if constexpr (kNarrow<Group>) {
    if (!waiting_.empty()) MeasureWaiting(group);
  }
}

bool Ranker::LengthInReach(size_t length) const {
  const size_t gap = length > text_.size() ? length - text_.size() : text_.size() - length;
  return gap * kDoublingCost <= reach_;
}

void Ranker::AddNearInSpelling() {
  if (wide_) {
    SearchGroups([&](size_t length) -> const WideGroup& { return index_.Wide(length); });
    SearchGroups([&](size_t length) -> const WideGroup& { return index_.HanWide(length); });
  } else {
    SearchGroups([&](size_t length) -> const NarrowGroup& { return index_.Narrow(length); });
  }
}

// The groups of `groupOf(length)`: first the keys that share the text's
// first character, as most slips leave it alone, then the others, looked
// up when the reach is down to one edit.
template <typename GroupOf>
void Ranker::SearchGroups(GroupOf groupOf) {
  const std::vector<KeyRange> sameInitial = ScanSameInitial(groupOf);
  if (!wide_ && reach_ <= kEditCost) {
    LookUpOneEditAway();
    return;
  }
  ScanOtherInitials(groupOf, sameInitial);
}

// Each group is in key order, so the keys of one first character stand
// together; returns their range in each group of lengths_.
template <typename GroupOf>
std::vector<Ranker::KeyRange> Ranker::ScanSameInitial(GroupOf groupOf) {
  std::vector<KeyRange> sameInitial;
  for (const size_t length : lengths_) {
    const auto& group = groupOf(length);
    sameInitial.push_back(PrefixRange(group, std::u32string_view(text_).substr(0, 1)));
    if (LengthInReach(length)) Scan(group, sameInitial.back().first, sameInitial.back().second);
  }
  return sameInitial;
}

// Within one edit, a key with another first character is the text with
// its first character changed, dropped or swapped with the second, or with
// one put before it: looked up, not scanned.
void Ranker::LookUpOneEditAway() {
  std::vector<std::u32string> variants{text_.substr(1)};
  if (text_.size() > 1 && text_[0] != text_[1]) {
    variants.push_back(std::u32string{text_[1], text_[0]} + text_.substr(2));
  }
  for (const char initial : index_.initials()) {
    if (static_cast<char32_t>(initial) == text_[0]) continue;
    variants.push_back(static_cast<char32_t>(initial) + text_.substr(1));
    variants.push_back(static_cast<char32_t>(initial) + text_);
  }
  for (const std::u32string& variant : variants) {
    const NarrowGroup& group = index_.Narrow(variant.size());
    const auto [from, to] = PrefixRange(group, variant);
    for (size_t k = from; k < to; ++k) Measure(group, k);
  }
}

template <typename GroupOf>
void Ranker::ScanOtherInitials(GroupOf groupOf, const std::vector<KeyRange>& sameInitial) {
  for (size_t n = 0; n < lengths_.size(); ++n) {
    if (!LengthInReach(lengths_[n])) continue;
    const auto& group = groupOf(lengths_[n]);
    Scan(group, 0, sameInitial[n].first);
    Scan(group, sameInitial[n].second, group.size());
  }
}

void Ranker::AddCompletions() {
  size_t completions = 0;
  index_.ForEachWithPrefix(text_, [&](const KeyView& view, uint32_t from, uint32_t to) {
    for (uint32_t word = from; word < to && completions < kMostCompletions; ++word, ++completions) {
      Add(word, (view.length - text_.size()) * kEditCost, view);
    }
    return completions < kMostCompletions;
  });
}

void Ranker::AddLeadingWords() {
  for (size_t length = kShortestLeadingWord; wide_ && length < text_.size(); ++length) {
    const std::u32string_view leading = std::u32string_view(text_).substr(0, length);
    const auto addKeys = [&](const auto& group) {
      const auto [from, to] = PrefixRange(group, leading);
      for (size_t k = from; k < to; ++k) {
        for (uint32_t word = group.firstWord[k]; word < group.firstWord[k + 1]; ++word) {
          Add(word, (text_.size() - length) * kEditCost, ViewOf(group, k));
        }
      }
    };
    if (IsWide(leading)) {
      addKeys(index_.Wide(length));
      addKeys(index_.HanWide(length));
    } else {
      addKeys(index_.Narrow(length));
    }
  }
}

std::vector<std::string> Ranker::InOrder() {
  for (Candidate& candidate : candidates_) {
    candidate.shared = SharedEnds(text_, candidate.key.Chars());
  }
  std::sort(candidates_.begin(), candidates_.end(), [this](const Candidate& a, const Candidate& b) {
    if (a.cost != b.cost) return a.cost < b.cost;
    if (a.shared != b.shared) return a.shared > b.shared;
    const int byKey = CompareKeys(a.key, b.key);
    return byKey != 0 ? byKey < 0 : index_.Text(a.word) < index_.Text(b.word);
  });
  std::vector<std::string> out;
  for (const Candidate& candidate : candidates_) {
    if (out.size() == limit_) break;
    out.emplace_back(index_.Text(candidate.word));
  }
  return out;
}

}  // namespace vokadic::text
