// The search index's file: its name beside the twelve data files, the
// version it is written in, and the kinds of entry it holds. Shared by the
// builder and the reader.
#ifndef VOKADIC_TEXT_SEARCH_SEARCH_INDEX_FILE_H_
#define VOKADIC_TEXT_SEARCH_SEARCH_INDEX_FILE_H_

#include <cstdint>

namespace vokadic::search {

inline constexpr char kSearchIndexName[] = "search.sqlite";
// Raised when the tables change; a reader refuses another version.
inline constexpr int32_t kSearchIndexVersion = 1;

// entry.kind: which table of the dictionary an entry comes from.
enum class EntryKind : int32_t { kWord = 0, kPhrase = 1, kChinese = 2 };

// entry.rank for an entry the use order does not list: after all listed.
inline constexpr int64_t kUnlistedRank = INT64_C(1) << 40;

}  // namespace vokadic::search

#endif  // VOKADIC_TEXT_SEARCH_SEARCH_INDEX_FILE_H_
