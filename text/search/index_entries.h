// A compiled dictionary's entries as the search index takes them: UTF-8,
// with their place in a use order.
#ifndef VOKADIC_TEXT_SEARCH_INDEX_ENTRIES_H_
#define VOKADIC_TEXT_SEARCH_INDEX_ENTRIES_H_

#include <string>
#include <vector>

#include "text/headwords/phrase_order.h"
#include "text/search/search_index_build.h"
#include "writer/dictionary_writer.h"

namespace vokadic::search {

// Every headword, phrase and Chinese word of `dictionary` (GB2312 texts),
// decoded; `useOrder` ranks the keys it lists (phrase-order.txt lists the
// phrases), and a headword's phrase links stand for its use elsewhere.
std::vector<IndexEntry> IndexEntries(const writer::Dictionary& dictionary,
                                     const text::PhraseOrder& useOrder);

// Reads a use order file (phrase-order.txt's form: one key a line, most
// used first). False with `error` when it cannot be read.
bool ReadUseOrder(const std::string& path, text::PhraseOrder* order, std::string* error);

}  // namespace vokadic::search

#endif  // VOKADIC_TEXT_SEARCH_INDEX_ENTRIES_H_
