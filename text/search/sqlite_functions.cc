#include "text/search/sqlite_functions.h"

#include "text/engine/host_system.h"

namespace vokadic::search {
namespace {

bool Load(text::SharedLibrary* library, SqliteFunctions* f, std::string* error) {
  if (!library->Load(VOKADIC_SQLITE_LIBRARY, error)) return false;
  if (library->Find("sqlite3_open_v2", &f->open) && library->Find("sqlite3_close", &f->close) &&
      library->Find("sqlite3_close_v2", &f->closeV2) &&
      library->Find("sqlite3_errmsg", &f->errorMessage) &&
      library->Find("sqlite3_prepare_v2", &f->prepare) && library->Find("sqlite3_exec", &f->exec) &&
      library->Find("sqlite3_free", &f->free) && library->Find("sqlite3_finalize", &f->finalize) &&
      library->Find("sqlite3_reset", &f->reset) && library->Find("sqlite3_step", &f->step) &&
      library->Find("sqlite3_bind_int", &f->bindInt) &&
      library->Find("sqlite3_bind_int64", &f->bindInt64) &&
      library->Find("sqlite3_bind_text", &f->bindText) &&
      library->Find("sqlite3_column_int", &f->columnInt) &&
      library->Find("sqlite3_column_int64", &f->columnInt64) &&
      library->Find("sqlite3_column_text", &f->columnText) &&
      library->Find("sqlite3_column_bytes", &f->columnBytes)) {
    return true;
  }
  *error = std::string(VOKADIC_SQLITE_LIBRARY) + " lacks a function the search index needs";
  return false;
}

struct Loaded {
  text::SharedLibrary library;
  SqliteFunctions functions{};
  std::string error;
  bool ok = false;
};

const Loaded& TheLibrary() {
  // Kept loaded for the life of the process, as a linked library is.
  static const Loaded* const loaded = [] {
    auto* result = new Loaded;
    result->ok = Load(&result->library, &result->functions, &result->error);
    return result;
  }();
  return *loaded;
}

}  // namespace

const SqliteFunctions* LoadSqlite(std::string* error) {
  const Loaded& loaded = TheLibrary();
  if (loaded.ok) return &loaded.functions;
  *error = "cannot load SQLite: " + loaded.error;
  return nullptr;
}

const SqliteFunctions& Sqlite() { return TheLibrary().functions; }

}  // namespace vokadic::search
