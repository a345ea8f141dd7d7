#include "text/search/index_entries.h"

#include <fstream>
#include <sstream>
#include <string_view>

#include "encoding/gb2312_decoder.h"
#include "writer/install.h"

namespace vokadic::search {
namespace {

constexpr bool SameName(std::string_view a, std::string_view b) { return a == b; }
// The writer moves the index in with the data files by this name.
static_assert(SameName(writer::kCompanionFileNames[0], kSearchIndexName));

int64_t Rank(const text::PhraseOrder& order, std::string_view key) {
  const uint32_t rank = order.Rank(key);
  return rank == text::PhraseOrder::kUnlisted ? kUnlistedRank : int64_t{rank};
}

}  // namespace

std::vector<IndexEntry> IndexEntries(const writer::Dictionary& dictionary,
                                     const text::PhraseOrder& useOrder) {
  encoding::Gb2312Decoder decoder;
  std::vector<IndexEntry> entries;
  entries.reserve(dictionary.words.size() + dictionary.phrases.size() +
                  dictionary.chinese.size());
  const auto add = [&](EntryKind kind, const std::string& key, const std::string& text,
                       size_t links) {
    IndexEntry entry;
    entry.kind = kind;
    entry.key = decoder.DecodeLeniently(key);
    entry.text = decoder.DecodeLeniently(text);
    entry.rank = Rank(useOrder, entry.key);
    entry.links = static_cast<int64_t>(links);
    entries.push_back(std::move(entry));
  };
  for (const writer::WordEntry& word : dictionary.words) {
    add(EntryKind::kWord, word.headword, word.text, word.links.size());
  }
  for (const writer::PhraseEntry& phrase : dictionary.phrases) {
    add(EntryKind::kPhrase, phrase.phrase, phrase.gloss, 0);
  }
  for (const writer::ChineseEntry& chinese : dictionary.chinese) {
    add(EntryKind::kChinese, chinese.word, chinese.text, 0);
  }
  return entries;
}

bool ReadUseOrder(const std::string& path, text::PhraseOrder* order, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    *error = "cannot read the use order " + path;
    return false;
  }
  *order = text::ParsePhraseOrder(text.str());
  return true;
}

}  // namespace vokadic::search
