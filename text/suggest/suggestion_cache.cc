#include "text/suggest/suggestion_cache.h"

#include <iterator>
#include <utility>

namespace vokadic::text {
namespace {

size_t EntryBytes(const std::string& key, const std::vector<std::string>& suggestions) {
  size_t bytes = kCachedEntryOverheadBytes + key.size();
  for (const std::string& s : suggestions) bytes += kCachedSuggestionOverheadBytes + s.size();
  return bytes;
}

}  // namespace

SuggestionCache::SuggestionCache(size_t entries, size_t bytes)
    : maxEntries_(entries), maxBytes_(bytes) {}

std::string SuggestionCache::Key(const std::vector<std::string>& folders, size_t limit,
                                 std::string_view word) {
  // A NUL ends each part: no folder name or folded word holds one.
  std::string key = std::to_string(limit);
  key += '\0';
  for (const std::string& folder : folders) {
    key += folder;
    key += '\0';
  }
  key += '\0';
  key += word;
  return key;
}

bool SuggestionCache::Find(const std::string& key, std::vector<std::string>* suggestions) {
  std::lock_guard lock(mutex_);
  const auto found = byKey_.find(key);
  if (found == byKey_.end()) return false;
  recent_.splice(recent_.begin(), recent_, found->second);
  *suggestions = found->second->suggestions;
  return true;
}

void SuggestionCache::Add(const std::string& key, std::vector<std::string> suggestions) {
  const size_t bytes = EntryBytes(key, suggestions);
  std::lock_guard lock(mutex_);
  if (const auto held = byKey_.find(key); held != byKey_.end()) Drop(held->second);
  if (bytes > maxBytes_ || maxEntries_ == 0) return;
  while (!recent_.empty() && (recent_.size() >= maxEntries_ || bytes_ + bytes > maxBytes_)) {
    Drop(std::prev(recent_.end()));
  }
  recent_.push_front(Entry{key, std::move(suggestions), bytes});
  byKey_.emplace(recent_.front().key, recent_.begin());
  bytes_ += bytes;
}

void SuggestionCache::Drop(Entries::iterator entry) {
  bytes_ -= entry->bytes;
  byKey_.erase(entry->key);
  recent_.erase(entry);
}

size_t SuggestionCache::size() const {
  std::lock_guard lock(mutex_);
  return recent_.size();
}

size_t SuggestionCache::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

}  // namespace vokadic::text
