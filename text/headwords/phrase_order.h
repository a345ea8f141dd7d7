// A dictionary's phrases by use, as the importer lists them in
// phrase-order.txt beside the twelve data files: one phrase key a line,
// most used first, '#' lines comments. The data files keep a word's
// phrases alphabetical (their link order serves phrase detection too), so
// the front ends list related phrases in this order instead.
#ifndef VOKADIC_TOOLS_FRONTEND_PHRASE_ORDER_H_
#define VOKADIC_TOOLS_FRONTEND_PHRASE_ORDER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "text/headwords/phrase_ranks.h"

namespace vokadic::text {

inline constexpr char kPhraseOrderFileName[] = "phrase-order.txt";
// Many times what a full dictionary lists (some 80,000 phrases, under
// 2 MB): no more is read, so a runaway file costs no more memory than this.
inline constexpr size_t kMaxPhraseOrderBytes = size_t{16} << 20;
// A phrase key is at most 99 bytes of GB2312, under 150 as UTF-8: a longer
// line names no phrase and is skipped.
inline constexpr size_t kMaxPhraseOrderLineBytes = 256;

class PhraseOrder {
 public:
  // The rank of a phrase the file does not list: after every listed one.
  static constexpr uint32_t kUnlisted = std::numeric_limits<uint32_t>::max();

  // Lists `phrase` after those listed so far; one listed already keeps its
  // first place.
  void Add(std::string_view phrase);
  // 0 for the most used phrase, 1 for the next, ...; kUnlisted for one not
  // listed.
  uint32_t Rank(std::string_view phrase) const;
  bool empty() const { return ranks_.empty(); }
  size_t size() const { return ranks_.size(); }

 private:
  // Looked up by the views cut from an answer, without a copy.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> ranks_;
};

struct PhraseOrderLimits {
  size_t maxBytes = kMaxPhraseOrderBytes;
  size_t maxLineBytes = kMaxPhraseOrderLineBytes;
};

// The phrases of a file's text in their order. A line is trimmed of spaces,
// tabs and a CR; blank lines, lines starting with '#' and lines longer
// than `maxLineBytes` list nothing. A UTF-8 byte order mark is skipped.
PhraseOrder ParsePhraseOrder(std::string_view text, size_t maxLineBytes = kMaxPhraseOrderLineBytes);

// Reads `folder`/phrase-order.txt. Empty (the engine's order kept) when it
// is missing, unreadable, or not a regular file: a FIFO or a device of that
// name is never read, so it cannot block or run on. Of a file longer than
// `limits.maxBytes` only the lines wholly within that many bytes count.
PhraseOrder ReadPhraseOrder(const std::string& folder, const PhraseOrderLimits& limits = {});

// A folder's phrase order, read when first asked for (from any thread) and
// kept: a lookup without related phrases never reads the file.
class LazyPhraseOrder {
 public:
  explicit LazyPhraseOrder(std::string folder) : folder_(std::move(folder)) {}
  const PhraseOrder& Get() const;
  // The ranks of the folder's phrases found so far, by their ordinals in
  // its phrase table (a related-phrase window's, RelatedWindow).
  const PhraseRanks& ranks() const { return ranks_; }

 private:
  std::string folder_;
  PhraseRanks ranks_;
  mutable std::once_flag read_;
  mutable PhraseOrder order_;
};

// The orders of a stack's dictionaries, by its index (Reply::dictionary);
// each owned by its engine (EngineLibrary::phraseOrder), which outlives
// the list.
using PhraseOrders = std::vector<const LazyPhraseOrder*>;

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_PHRASE_ORDER_H_
