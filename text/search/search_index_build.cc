#include "text/search/search_index_build.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <tuple>

#include "text/search/search_terms.h"
#include "text/search/sqlite_handle.h"

namespace vokadic::search {
namespace {

// Written in one transaction without a journal: the file is staged, and a
// build that fails is thrown away whole.
constexpr char kSchema[] = R"(
PRAGMA journal_mode = OFF;
PRAGMA synchronous = OFF;
PRAGMA page_size = 4096;
CREATE TABLE about(name TEXT PRIMARY KEY, value) WITHOUT ROWID;
CREATE TABLE entry(id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, key TEXT NOT NULL,
                   rank INTEGER NOT NULL, links INTEGER NOT NULL,
                   chinese TEXT NOT NULL, english TEXT NOT NULL);
CREATE TABLE sense(key TEXT NOT NULL, entry INTEGER NOT NULL, leads INTEGER NOT NULL);
CREATE VIRTUAL TABLE terms USING fts5(english, pairs, singles, content = '',
                                      tokenize = 'porter unicode61 remove_diacritics 2');
BEGIN;
)";
constexpr char kFinish[] = R"(
CREATE INDEX sense_key ON sense(key);
INSERT INTO terms(terms) VALUES('optimize');
COMMIT;
)";

// Senses of one language, one a line, as the entry table keeps them.
std::string Joined(const std::vector<Sense>& senses, bool chinese, std::string_view between) {
  std::string text;
  for (const Sense& sense : senses) {
    if (sense.chinese != chinese) continue;
    if (!text.empty()) text += between;
    text += sense.text;
  }
  return text;
}

bool FlushFile(const std::string& path, std::string* error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool flushed = fd >= 0 && fsync(fd) == 0;
  if (fd >= 0) close(fd);
  if (!flushed) *error = "cannot flush " + path + " to disk";
  return flushed;
}

struct Writers {
  Statement entry, sense, terms;
};

bool AddEntry(sqlite3* db, const Writers& writers, int64_t id, const IndexEntry& entry,
              std::string* error) {
  const std::vector<Sense> senses = ReadSenses(entry.text);
  const std::string chinese = Joined(senses, true, "\n");
  const std::string english = Joined(senses, false, "\n");
  sqlite3_stmt* row = writers.entry.get();
  Sqlite().reset(row);
  Sqlite().bindInt64(row, 1, id);
  Sqlite().bindInt(row, 2, static_cast<int>(entry.kind));
  bool bound = BindText(row, 3, entry.key);
  Sqlite().bindInt64(row, 4, entry.rank);
  Sqlite().bindInt64(row, 5, entry.links);
  bound = bound && BindText(row, 6, chinese) && BindText(row, 7, english);
  if (!bound || Sqlite().step(row) != SQLITE_DONE) {
    *error = Sqlite().errorMessage(db);
    return false;
  }
  std::string pairs;
  for (const Sense& sense : senses) {
    sqlite3_stmt* whole = writers.sense.get();
    Sqlite().reset(whole);
    if (!BindText(whole, 1, SenseKey(sense.text))) return false;
    Sqlite().bindInt64(whole, 2, id);
    Sqlite().bindInt(whole, 3, sense.leads ? 1 : 0);
    if (Sqlite().step(whole) != SQLITE_DONE) {
      *error = Sqlite().errorMessage(db);
      return false;
    }
    if (sense.chinese) pairs += (pairs.empty() ? "" : " ") + ChinesePairs(sense.text);
  }
  sqlite3_stmt* terms = writers.terms.get();
  Sqlite().reset(terms);
  Sqlite().bindInt64(terms, 1, id);
  bound = BindText(terms, 2, english) && BindText(terms, 3, pairs) &&
          BindText(terms, 4, ChineseSingles(chinese));
  if (!bound || Sqlite().step(terms) != SQLITE_DONE) {
    *error = Sqlite().errorMessage(db);
    return false;
  }
  return true;
}

}  // namespace

bool WriteSearchIndex(const std::vector<IndexEntry>& entries, const std::string& path,
                      std::string* error) {
  if (LoadSqlite(error) == nullptr) return false;
  sqlite3* opened = nullptr;
  const int status = Sqlite().open(path.c_str(), &opened,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                         SQLITE_OPEN_EXCLUSIVE, nullptr);
  Database db(opened);
  const auto failed = [&](const std::string& what) {
    *error = "cannot write the search index " + path + ": " + what;
    return false;
  };
  if (status != SQLITE_OK) return failed(db ? Sqlite().errorMessage(db.get()) : "out of memory");
  std::string problem;
  if (!Execute(db.get(), kSchema, &problem)) return failed(problem);
  Statement about = Prepare(db.get(), "INSERT INTO about VALUES('version', ?)", &problem);
  if (!about) return failed(problem);
  Sqlite().bindInt(about.get(), 1, kSearchIndexVersion);
  if (Sqlite().step(about.get()) != SQLITE_DONE) return failed(Sqlite().errorMessage(db.get()));
  about.reset();
  Writers writers{
      Prepare(db.get(), "INSERT INTO entry VALUES(?, ?, ?, ?, ?, ?, ?)", &problem),
      Prepare(db.get(), "INSERT INTO sense VALUES(?, ?, ?)", &problem),
      Prepare(db.get(), "INSERT INTO terms(rowid, english, pairs, singles) VALUES(?, ?, ?, ?)",
              &problem)};
  if (!writers.entry || !writers.sense || !writers.terms) return failed(problem);
  // Ids follow use, most used first: FTS5 yields its matches in rowid
  // order, so the first matches a search reads are the most used, however
  // many entries hold a common word.
  std::vector<const IndexEntry*> byUse;
  byUse.reserve(entries.size());
  for (const IndexEntry& entry : entries) byUse.push_back(&entry);
  std::stable_sort(byUse.begin(), byUse.end(), [](const IndexEntry* a, const IndexEntry* b) {
    return std::make_tuple(a->rank, -a->links, a->key.size()) <
           std::make_tuple(b->rank, -b->links, b->key.size());
  });
  int64_t id = 0;
  for (const IndexEntry* entry : byUse) {
    if (!AddEntry(db.get(), writers, ++id, *entry, &problem)) return failed(problem);
  }
  writers = Writers{};
  if (!Execute(db.get(), kFinish, &problem)) return failed(problem);
  if (Sqlite().close(db.release()) != SQLITE_OK) return failed("closing the file");
  return FlushFile(path, error);
}

}  // namespace vokadic::search
