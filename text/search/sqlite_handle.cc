#include "text/search/sqlite_handle.h"

namespace vokadic::search {

Statement Prepare(sqlite3* db, const char* sql, std::string* error) {
  sqlite3_stmt* statement = nullptr;
  if (Sqlite().prepare(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    *error = Sqlite().errorMessage(db);
    Sqlite().finalize(statement);
    return nullptr;
  }
  return Statement(statement);
}

bool Execute(sqlite3* db, const char* sql, std::string* error) {
  char* message = nullptr;
  if (Sqlite().exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  *error = message != nullptr ? message : Sqlite().errorMessage(db);
  Sqlite().free(message);
  return false;
}

bool BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  return Sqlite().bindText(statement, index, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT) == SQLITE_OK;
}

}  // namespace vokadic::search
