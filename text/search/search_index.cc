#include "text/search/search_index.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "text/output/answer.h"
#include "text/script/text_fold.h"
#include "text/search/search_terms.h"

namespace vokadic::search {
namespace {

// Whole-sense matches read, and full-text candidates ranked, per index:
// the candidates are the most used entries that match (the index numbers
// its entries by use), enough to fill a page of answers after the whole
// senses, few enough that a word in every tenth entry costs no more than a
// rare one.
constexpr int kExactLimit = 400;
constexpr int kCandidateLimit = 300;
// Senses shown in an answer line.
constexpr size_t kShownSenses = 4;

// A path as an SQLite URI: the characters a URI gives meaning to are
// escaped.
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      uri += c;
    }
  }
  return uri + "?mode=ro";
}

// The FTS5 query for `key`: its Han characters as a phrase of pairs (one
// character alone among the singles), else its words as a phrase. Every
// token is quoted, so nothing in the query is read as FTS5 syntax.
std::string MatchExpression(const std::string& key, bool chinese) {
  if (chinese) {
    const std::string pairs = ChinesePairs(key);
    if (!pairs.empty()) return "pairs : \"" + pairs + "\"";
    return "singles : \"" + ChineseSingles(key) + "\"";
  }
  std::string words;
  bool inWord = false;
  for (const char c : key) {
    const bool wordChar = static_cast<unsigned char>(c) >= 0x80 ||
                          std::isalnum(static_cast<unsigned char>(c)) != 0;
    if (wordChar) {
      if (!inWord && !words.empty()) words += ' ';
      words += c;
    }
    inWord = wordChar;
  }
  return words.empty() ? std::string() : "english : \"" + words + "\"";
}

struct Candidate {
  SearchHit hit;
  bool form = false;  // an inflected form's entry ("apple 的复数"): its lemma comes first
  bool firstSense = false;
  int64_t rank = kUnlistedRank;
  int64_t links = 0;
  int position = 0;
};

// Where among the senses of the query's language (one a line) the query
// stands: its index, or -1.
int SensePosition(const std::string& senses, const std::string& key, bool chinese) {
  int position = 0;
  bool found = false;
  text::ForEachLine(senses, [&](std::string_view sense) {
    if (found) return;
    const std::string text = chinese ? std::string(sense) : SenseKey(sense);
    if (text.find(key) != std::string::npos) {
      found = true;
    } else {
      ++position;
    }
  });
  return found ? position : -1;
}

std::string Shown(const std::string& senses) {
  std::string shown;
  size_t count = 0;
  text::ForEachLine(senses, [&](std::string_view sense) {
    if (count++ >= kShownSenses) return;
    if (!shown.empty()) shown += "; ";
    shown += sense;
  });
  return shown;
}

// A form's entry begins with its lemma and what form it is: "apple 的复数".
bool IsFormEntry(std::string_view chineseSenses) {
  constexpr std::string_view kOf = " 的";
  size_t letters = 0;
  while (letters < chineseSenses.size() &&
         std::isalpha(static_cast<unsigned char>(chineseSenses[letters])) != 0) {
    ++letters;
  }
  return letters > 0 && chineseSenses.substr(letters).starts_with(kOf);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = Sqlite().columnText(statement, column);
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                       static_cast<size_t>(Sqlite().columnBytes(statement, column)))
                         : std::string();
}

bool Ids(sqlite3* db, const char* sql, const std::string& parameter, int limit,
         std::unordered_map<int64_t, int>* found, std::string* error) {
  Statement statement = Prepare(db, sql, error);
  if (!statement || !BindText(statement.get(), 1, parameter)) return false;
  Sqlite().bindInt(statement.get(), 2, limit);
  int step = 0;
  while ((step = Sqlite().step(statement.get())) == SQLITE_ROW) {
    found->emplace(Sqlite().columnInt64(statement.get(), 0),
                   Sqlite().columnInt(statement.get(), 1));
  }
  if (step != SQLITE_DONE) *error = Sqlite().errorMessage(db);
  return step == SQLITE_DONE;
}

}  // namespace

const char* EntryKindName(EntryKind kind) {
  switch (kind) {
    case EntryKind::kWord: return "word";
    case EntryKind::kPhrase: return "phrase";
    case EntryKind::kChinese: return "chinese";
  }
  return "word";
}

bool SearchIndex::Open(const std::string& folder, std::string* error) {
  path_ = (std::filesystem::path(folder) / kSearchIndexName).string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path_, ec)) {
    *error = folder + " has no search index (" + kSearchIndexName +
             "); vokadic-build --search-index builds one beside the data files "
             "(scripts/open-dictionary.sh does for the open dictionary)";
    return false;
  }
  if (LoadSqlite(error) == nullptr) return false;
  sqlite3* opened = nullptr;
  const int status = Sqlite().open(FileUri(path_).c_str(), &opened,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX,
                                     nullptr);
  Database db(opened);
  if (status != SQLITE_OK) {
    *error = "cannot open the search index " + path_ + ": " +
             (db ? Sqlite().errorMessage(db.get()) : "out of memory");
    return false;
  }
  Statement version = Prepare(db.get(), "SELECT value FROM about WHERE name = 'version'", error);
  if (!version || Sqlite().step(version.get()) != SQLITE_ROW ||
      Sqlite().columnInt(version.get(), 0) != kSearchIndexVersion) {
    *error = path_ + " is not a search index this vokadic reads (version " +
             std::to_string(kSearchIndexVersion) + "); build the dictionary again";
    return false;
  }
  version.reset();
  db_ = std::move(db);
  return true;
}

bool SearchIndex::Search(std::string_view query, size_t limit, std::vector<SearchHit>* hits,
                         std::string* error) const {
  hits->clear();
  const std::string key = SenseKey(query);
  const bool chinese = HasHan(key);
  const std::string match = MatchExpression(key, chinese);
  if (match.empty()) {
    *error = "the search holds no word to look for";
    return false;
  }
  std::unordered_map<int64_t, int> exact, partial;
  if (!Ids(db_.get(), "SELECT entry, leads FROM sense WHERE key = ?1 ORDER BY leads DESC LIMIT ?2", key,
           kExactLimit, &exact, error) ||
      !Ids(db_.get(), "SELECT rowid, 0 FROM terms WHERE terms MATCH ?1 LIMIT ?2",
           match, kCandidateLimit, &partial, error)) {
    *error = "the search index " + path_ + " cannot be read: " + *error;
    return false;
  }
  for (const auto& [id, position] : exact) partial.erase(id);
  Statement row = Prepare(
      db_.get(), "SELECT kind, key, rank, links, chinese, english FROM entry WHERE id = ?1", error);
  if (!row) return false;
  std::vector<Candidate> candidates;
  const auto read = [&](int64_t id, bool whole, int position) {
    Sqlite().reset(row.get());
    Sqlite().bindInt64(row.get(), 1, id);
    if (Sqlite().step(row.get()) != SQLITE_ROW) return;
    Candidate candidate;
    const int kind = Sqlite().columnInt(row.get(), 0);
    candidate.hit.kind = kind == static_cast<int>(EntryKind::kChinese) ? EntryKind::kChinese
                         : kind == static_cast<int>(EntryKind::kPhrase) ? EntryKind::kPhrase
                                                                         : EntryKind::kWord;
    candidate.hit.key = ColumnText(row.get(), 1);
    candidate.rank = Sqlite().columnInt64(row.get(), 2);
    candidate.links = Sqlite().columnInt64(row.get(), 3);
    const std::string chineseSenses = ColumnText(row.get(), 4);
    const std::string englishSenses = ColumnText(row.get(), 5);
    const std::string& searched = chinese ? chineseSenses : englishSenses;
    // A Chinese word is what a Chinese query names, not an answer to it.
    if (chinese && candidate.hit.kind == EntryKind::kChinese) return;
    if (!whole) {
      position = SensePosition(searched, key, chinese);
      // Pairs of two senses side by side match a phrase query too; a
      // Chinese query must stand inside one sense.
      if (position < 0 && chinese) return;
      if (position < 0) position = static_cast<int>(kShownSenses);
    }
    candidate.position = position;
    candidate.firstSense = position == 0;
    candidate.hit.exact = whole;
    // An entry shows the senses in the language other than its key's.
    const bool englishKey = candidate.hit.kind != EntryKind::kChinese;
    const std::string& shown = englishKey ? chineseSenses : englishSenses;
    candidate.hit.senses = Shown(shown.empty() ? (englishKey ? englishSenses : chineseSenses)
                                               : shown);
    candidate.form = IsFormEntry(chineseSenses);
    candidates.push_back(std::move(candidate));
  };
  // A whole sense that leads its line ranks as a first sense.
  for (const auto& [id, leads] : exact) read(id, true, leads != 0 ? 0 : 1);
  for (const auto& [id, position] : partial) read(id, false, 0);
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    // A word is the usual answer before a phrase that says the same.
    const bool aPhrase = a.hit.kind == EntryKind::kPhrase, bPhrase = b.hit.kind == EntryKind::kPhrase;
    return std::make_tuple(!a.hit.exact, a.form, !a.firstSense, aPhrase, a.rank, -a.links, a.position,
                           a.hit.key.size(), std::cref(a.hit.key)) <
           std::make_tuple(!b.hit.exact, b.form, !b.firstSense, bPhrase, b.rank, -b.links, b.position,
                           b.hit.key.size(), std::cref(b.hit.key));
  });
  limit = std::min(limit, kMostSearchHits);
  for (size_t i = 0; i < candidates.size() && i < limit; ++i) {
    hits->push_back(std::move(candidates[i].hit));
  }
  return true;
}

bool SearchStack::Open(const std::vector<std::string>& folders, std::string* error) {
  std::string first;
  for (const std::string& folder : folders) {
    SearchIndex index;
    std::string why;
    if (index.Open(folder, &why)) {
      indexes_.push_back(std::move(index));
    } else if (first.empty()) {
      first = why;
    }
  }
  if (indexes_.empty()) *error = first.empty() ? "no dictionary to search" : first;
  return !indexes_.empty();
}

bool SearchStack::Search(std::string_view query, size_t limit, std::vector<SearchHit>* hits,
                         std::string* error) const {
  hits->clear();
  std::vector<SearchHit> partial;
  std::set<std::pair<EntryKind, std::string>> seen;
  for (const SearchIndex& index : indexes_) {
    std::vector<SearchHit> found;
    if (!index.Search(query, limit, &found, error)) return false;
    for (SearchHit& hit : found) {
      if (!seen.emplace(hit.kind, hit.key).second) continue;
      (hit.exact ? *hits : partial).push_back(std::move(hit));
    }
  }
  for (SearchHit& hit : partial) hits->push_back(std::move(hit));
  if (hits->size() > limit) hits->resize(limit);
  return true;
}

}  // namespace vokadic::search
