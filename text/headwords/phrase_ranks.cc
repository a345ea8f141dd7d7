#include "text/headwords/phrase_ranks.h"

#include <limits>

namespace vokadic::text {
namespace {

// A slot holds its rank plus one, so that a zeroed slot keeps none; the
// largest rank (PhraseOrder::kUnlisted) wraps to 0 and is held as itself.
constexpr uint32_t kEmpty = 0;
constexpr uint32_t kLargest = std::numeric_limits<uint32_t>::max();

bool InRoom(int32_t ordinal) { return ordinal >= 0 && static_cast<size_t>(ordinal) < PhraseRanks::kCapacity; }

}  // namespace

std::atomic<uint32_t>* PhraseRanks::Table() const {
  // Value-initialized: every slot empty.
  std::call_once(made_, [this] { ranks_.reset(new std::atomic<uint32_t>[kCapacity]()); });
  return ranks_.get();
}

bool PhraseRanks::Find(int32_t ordinal, uint32_t* rank) const {
  if (!InRoom(ordinal)) return false;
  const uint32_t slot = Table()[ordinal].load(std::memory_order_relaxed);
  if (slot == kEmpty) return false;
  *rank = slot == kLargest ? kLargest : slot - 1;
  return true;
}

void PhraseRanks::Keep(int32_t ordinal, uint32_t rank) const {
  if (!InRoom(ordinal) || rank == kLargest - 1) return;
  Table()[ordinal].store(rank == kLargest ? kLargest : rank + 1, std::memory_order_relaxed);
}

}  // namespace vokadic::text
