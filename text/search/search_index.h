// Full-text search in a dictionary's entries, read-only through SQLite:
// English words among the English senses, Chinese words among the Chinese
// senses, whole-sense matches first, then by use.
#ifndef VOKADIC_TEXT_SEARCH_SEARCH_INDEX_H_
#define VOKADIC_TEXT_SEARCH_SEARCH_INDEX_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/search/search_index_file.h"
#include "text/search/sqlite_handle.h"

namespace vokadic::search {

struct SearchHit {
  EntryKind kind = EntryKind::kWord;
  std::string key;     // the headword, phrase or Chinese word
  std::string senses;  // its first senses in the other language, "; " between
  bool exact = false;  // the query is one of its senses, whole
};

// Answers asked of one index, or of the indexes of a stack, at most.
inline constexpr size_t kMostSearchHits = 200;
inline constexpr size_t kDefaultSearchHits = 20;

class SearchIndex {
 public:
  // Opens `folder`'s search index read-only. False with `error` saying so
  // when the folder has none (or one of another version).
  bool Open(const std::string& folder, std::string* error);
  bool is_open() const { return db_ != nullptr; }

  // The entries whose senses hold `query`, best first, at most `limit`.
  // False with `error` for a query with nothing to look for or a damaged
  // index. Safe to call from several threads at once.
  bool Search(std::string_view query, size_t limit, std::vector<SearchHit>* hits,
              std::string* error) const;

 private:
  Database db_;
  std::string path_;
};

// The indexes of a stack of dictionaries, each searched in turn: whole-sense
// matches of every one come first, then the others, in the stack's order.
class SearchStack {
 public:
  // Opens the indexes of those `folders` that have one; false with `error`
  // when none has.
  bool Open(const std::vector<std::string>& folders, std::string* error);
  bool Search(std::string_view query, size_t limit, std::vector<SearchHit>* hits,
              std::string* error) const;

 private:
  std::vector<SearchIndex> indexes_;
};

// "word", "phrase" or "chinese".
const char* EntryKindName(EntryKind kind);

}  // namespace vokadic::search

#endif  // VOKADIC_TEXT_SEARCH_SEARCH_INDEX_H_
