// Owning handles for an SQLite connection and statement, so that every
// path out of a function closes what it opened.
#ifndef VOKADIC_TEXT_SEARCH_SQLITE_HANDLE_H_
#define VOKADIC_TEXT_SEARCH_SQLITE_HANDLE_H_

#include <memory>
#include <string>

#include "text/search/sqlite_functions.h"

namespace vokadic::search {

struct CloseDatabase {
  void operator()(sqlite3* db) const { Sqlite().closeV2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { Sqlite().finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Prepares `sql` on `db`; null with `error` set on failure.
Statement Prepare(sqlite3* db, const char* sql, std::string* error);

// Runs statements that return no rows.
bool Execute(sqlite3* db, const char* sql, std::string* error);

// Binds UTF-8 text (copied by SQLite) at 1-based `index`.
bool BindText(sqlite3_stmt* statement, int index, const std::string& text);

}  // namespace vokadic::search

#endif  // VOKADIC_TEXT_SEARCH_SQLITE_HANDLE_H_
