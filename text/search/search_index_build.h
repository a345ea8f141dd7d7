// Writes a dictionary's full-text search index: an SQLite file with an
// FTS5 table over the English senses (unicode61 with Porter stemming) and
// over the Chinese senses as pairs and single characters (ChinesePairs,
// ChineseSingles), a table of whole senses for exact matches, and each
// entry's key, kind, use and first senses for the answer lines. Entries
// are numbered by use (rank, then phrase links, then shorter keys).
#ifndef VOKADIC_TEXT_SEARCH_SEARCH_INDEX_BUILD_H_
#define VOKADIC_TEXT_SEARCH_SEARCH_INDEX_BUILD_H_

#include <cstdint>
#include <string>
#include <vector>

#include "text/search/search_index_file.h"

namespace vokadic::search {

struct IndexEntry {
  EntryKind kind = EntryKind::kWord;
  std::string key;   // UTF-8 headword, phrase or Chinese word
  std::string text;  // UTF-8 entry text or gloss
  int64_t rank = kUnlistedRank;  // place in the use order, 0 the most used
  int64_t links = 0;             // phrases that hold the word: use, where no order lists it
};

// Writes the index of `entries` into a new file at `path` (which must not
// exist) and flushes it to disk. False with `error` on any failure; the
// caller removes what was written.
bool WriteSearchIndex(const std::vector<IndexEntry>& entries, const std::string& path,
                      std::string* error);

}  // namespace vokadic::search

#endif  // VOKADIC_TEXT_SEARCH_SEARCH_INDEX_BUILD_H_
