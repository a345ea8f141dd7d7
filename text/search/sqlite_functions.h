// The SQLite functions the search index uses, from the library loaded by
// its soname on the first open of an index: a lookup that never searches
// the entries then neither loads nor relocates it (a third of a
// millisecond of every start, measured on a program that does nothing).
#ifndef VOKADIC_TEXT_SEARCH_SQLITE_FUNCTIONS_H_
#define VOKADIC_TEXT_SEARCH_SQLITE_FUNCTIONS_H_

#include <sqlite3.h>

#include <string>

namespace vokadic::search {

struct SqliteFunctions {
  decltype(&sqlite3_open_v2) open;
  decltype(&sqlite3_close) close;
  decltype(&sqlite3_close_v2) closeV2;
  decltype(&sqlite3_errmsg) errorMessage;
  decltype(&sqlite3_prepare_v2) prepare;
  decltype(&sqlite3_exec) exec;
  decltype(&sqlite3_free) free;
  decltype(&sqlite3_finalize) finalize;
  decltype(&sqlite3_reset) reset;
  decltype(&sqlite3_step) step;
  decltype(&sqlite3_bind_int) bindInt;
  decltype(&sqlite3_bind_int64) bindInt64;
  decltype(&sqlite3_bind_text) bindText;
  decltype(&sqlite3_column_int) columnInt;
  decltype(&sqlite3_column_int64) columnInt64;
  decltype(&sqlite3_column_text) columnText;
  decltype(&sqlite3_column_bytes) columnBytes;
};

// The functions, loading the library on the first call; nullptr, with
// `error` saying why, when it cannot be loaded (every later call then
// fails alike).
const SqliteFunctions* LoadSqlite(std::string* error);
// The functions once LoadSqlite has succeeded: what a connection it
// opened is used with.
const SqliteFunctions& Sqlite();

}  // namespace vokadic::search

#endif  // VOKADIC_TEXT_SEARCH_SQLITE_FUNCTIONS_H_
