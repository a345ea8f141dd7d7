// The ranks of a dictionary's phrases in its PhraseOrder, kept by each
// phrase's ordinal in the phrase table as it is first ranked: a word's
// phrases are ranked at every lookup of it, and a rank found by decoding
// the phrase and hashing its text is then a load from a flat table.
#ifndef VOKADIC_TEXT_HEADWORDS_PHRASE_RANKS_H_
#define VOKADIC_TEXT_HEADWORDS_PHRASE_RANKS_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace vokadic::text {

class PhraseRanks {
 public:
  // The open dictionary has some 94,000 phrases: room for nearly three
  // times as many (a megabyte), made when first asked for. A phrase past
  // it is ranked anew each time.
  static constexpr size_t kCapacity = size_t{1} << 18;
  // The rank kept for `ordinal` into `rank`; false when none is. Safe
  // from any thread, as Keep is.
  bool Find(int32_t ordinal, uint32_t* rank) const;
  // Keeps `rank` for `ordinal`; nothing for one out of room, or for the
  // one rank no PhraseOrder gives (kUnlisted - 1: a file of 16 MB lists
  // far fewer phrases).
  void Keep(int32_t ordinal, uint32_t rank) const;

 private:
  std::atomic<uint32_t>* Table() const;

  mutable std::once_flag made_;
  // Threads ranking the same phrase at once find the same rank: a relaxed
  // store of it is all the order they need.
  mutable std::unique_ptr<std::atomic<uint32_t>[]> ranks_;
};

}  // namespace vokadic::text

#endif  // VOKADIC_TEXT_HEADWORDS_PHRASE_RANKS_H_
