// The suggestions of recent misses, kept so that a miss seen again (running
// text repeats its misses) costs a lookup instead of a ranking.
#ifndef VOKADIC_TOOLS_FRONTEND_SUGGESTION_CACHE_H_
#define VOKADIC_TOOLS_FRONTEND_SUGGESTION_CACHE_H_

#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vokadic::text {

// Room for the distinct misses of a long text, well under a megabyte.
inline constexpr size_t kCachedMisses = 1024;
inline constexpr size_t kCachedMissBytes = 256 * 1024;
// What an entry is counted as beyond its text, for its list and map nodes
// and each suggestion's string.
inline constexpr size_t kCachedEntryOverheadBytes = 96;
inline constexpr size_t kCachedSuggestionOverheadBytes = sizeof(std::string);

// At most `entries` misses whose keys and suggestions count at most `bytes`
// (kCached*OverheadBytes included); the least recently used goes first.
// Safe to share between threads.
class SuggestionCache {
 public:
  explicit SuggestionCache(size_t entries = kCachedMisses, size_t bytes = kCachedMissBytes);
  SuggestionCache(const SuggestionCache&) = delete;
  SuggestionCache& operator=(const SuggestionCache&) = delete;

  // The key of `word` (folded as suggestions compare it) ranked against
  // the headwords of `folders`, at most `limit` of them.
  static std::string Key(const std::vector<std::string>& folders, size_t limit,
                         std::string_view word);

  // True, with `suggestions` filled in, when `key` is held.
  bool Find(const std::string& key, std::vector<std::string>* suggestions);
  // Holds `suggestions` under `key`, in place of what it held; an entry
  // bigger than the whole byte bound is not kept.
  void Add(const std::string& key, std::vector<std::string> suggestions);

  size_t size() const;
  size_t bytes() const;

 private:
  struct Entry {
    std::string key;
    std::vector<std::string> suggestions;
    size_t bytes = 0;
  };
  using Entries = std::list<Entry>;

  void Drop(Entries::iterator entry);

  const size_t maxEntries_;
  const size_t maxBytes_;
  mutable std::mutex mutex_;
  Entries recent_;  // most recently used first
  std::unordered_map<std::string_view, Entries::iterator> byKey_;  // views of recent_'s keys
  size_t bytes_ = 0;
};

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_SUGGESTION_CACHE_H_
