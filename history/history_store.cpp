// SQLCipher 3.4 (as a plain SQLite), opened on first use
// (common/sqlcipher_library.h).
#include "history/history_store.h"

#include <cstdlib>
#include <system_error>

#include "common/sqlcipher_library.h"

namespace numsieve::history {
namespace {

// Table names come from this switch only, never from outside input; every
// value goes in through a bound parameter.
const char* table_of(Lottery l) { return l == Lottery::fc3d ? "draws_3d" : "draws_pl3"; }

// Owns one prepared statement and finalizes it on every way out of a function. Copying is barred
// because two owners would finalize the same statement twice.
struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt() = default;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() {
    if (s) sqlcipher().finalize(s);
  }
};

}  // namespace

// Owns the connection. It also closes one whose opening failed, since SQLite may hand back a
// handle together with an error.
struct HistoryStore::Handle {
  sqlite3* db = nullptr;
  ~Handle() {
    if (db) sqlcipher().close(db);
  }
};

namespace {

// Call this straight after the failing call: SQLite keeps the code and message of the latest call
// on the connection, so a ROLLBACK in between would replace them. A damaged or foreign file counts
// as bad input, all else as an I/O error.
Error db_error(sqlite3* db, const std::filesystem::path& path, std::string_view what) {
  const int code = sqlcipher().errcode(db);
  const ErrorCode kind =
      code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? ErrorCode::input : ErrorCode::io;
  return Error{kind, path.string() + ": " + std::string(what) + ": " + sqlcipher().errmsg(db)};
}

// Several statements may stand in one text; SQLite stops at the first that fails, which can leave
// a transaction open for the caller to roll back.
bool exec(sqlite3* db, const std::string& sql) {
  return sqlcipher().exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// st must be empty: a statement already in it would be overwritten and never finalized.
bool prepare(sqlite3* db, const std::string& sql, Stmt& st) {
  return sqlcipher().prepare_v2(db, sql.c_str(), -1, &st.s, nullptr) == SQLITE_OK;
}

}  // namespace

HistoryStore::HistoryStore(std::unique_ptr<Handle> h, std::filesystem::path path)
    : h_(std::move(h)), path_(std::move(path)) {}
HistoryStore::~HistoryStore() = default;

Result<std::unique_ptr<HistoryStore>> HistoryStore::open(const std::filesystem::path& path) {
  // default_store_path returns an empty path when it finds no usable variable.
  if (path.empty())
    return Error{ErrorCode::io, "no place for the history database (HOME is not set)"};
  if (path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
      return Error{ErrorCode::io,
                   "cannot create " + path.parent_path().string() + ": " + ec.message()};
  }
  // This must succeed before the first use of sqlcipher(), which gives access to the library's
  // functions. An empty text means it is loaded.
  if (const std::string& missing = load_sqlcipher(); !missing.empty())
    return Error{ErrorCode::io, missing};
  auto h = std::make_unique<Handle>();
  if (sqlcipher().open_v2(path.string().c_str(), &h->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                          nullptr) != SQLITE_OK) {
    // Without a handle there is no connection to ask for a message, so the error is built from the
    // path alone.
    if (!h->db) return Error{ErrorCode::io, "cannot open " + path.string()};
    return db_error(h->db, path, "cannot open");
  }
  // Waits up to 2000 ms for another connection's lock before a call fails as busy.
  sqlcipher().busy_timeout(h->db, 2000);
  // A write-ahead log needs one sync per import instead of several, and with
  // synchronous=NORMAL a crash can lose at most the last import, never
  // corrupt the file. A store on a file system without shared memory keeps
  // the rollback journal (the pragma then simply answers "delete").
  exec(h->db, "PRAGMA journal_mode = WAL");
  exec(h->db, "PRAGMA synchronous = NORMAL");

  int version = -1;
  {
    Stmt st;
    // The first call whose result is checked, so a file that is no database is reported here. A
    // new, empty file answers 0.
    if (!prepare(h->db, "PRAGMA user_version", st) || sqlcipher().step(st.s) != SQLITE_ROW)
      return db_error(h->db, path, "not a history database");
    version = sqlcipher().column_int(st.s, 0);
  }
  // A newer layout is refused before anything is written to its tables.
  if (version > kSchemaVersion)
    return Error{ErrorCode::input, path.string() + ": written by a newer version (schema " +
                                       std::to_string(version) + ")"};
  // The tables and the version number are committed together, so a reader sees both or neither. IF
  // NOT EXISTS covers another process that created them after the version was read above.
  if (version < 1) {
    // Version 1: one table per lottery, keyed by issue number.
    std::string sql = "BEGIN IMMEDIATE;";
    for (Lottery l : {Lottery::fc3d, Lottery::pl3})
      sql += std::string("CREATE TABLE IF NOT EXISTS ") + table_of(l) +
             " (issue INTEGER PRIMARY KEY, draw_date TEXT NOT NULL DEFAULT '',"
             " number INTEGER NOT NULL CHECK (number BETWEEN 0 AND 999));";
    sql += "PRAGMA user_version = 1; COMMIT;";
    if (!exec(h->db, sql)) {
      // The error is taken first, because the ROLLBACK would overwrite its message.
      Error e = db_error(h->db, path, "cannot create the tables");
      exec(h->db, "ROLLBACK");
      return e;
    }
  }
  return std::unique_ptr<HistoryStore>(new HistoryStore(std::move(h), path));
}

// Adds draws in one transaction: a database error undoes them all. A draw that contradicts a
// stored number is no error; it is listed in the report and the stored number stays. Repeats
// within the input are treated alike: if 123 was just added for an issue, a later 456 for it is a
// conflict.
Result<MergeReport> HistoryStore::merge(Lottery lottery, std::span<const Draw> draws) {
  sqlite3* db = h_->db;
  const std::string t = table_of(lottery);
  Stmt find, insert, fill_date;
  // Prepared before BEGIN, so a failure here leaves no transaction to undo.
  if (!prepare(db, "SELECT number, draw_date FROM " + t + " WHERE issue = ?1", find) ||
      !prepare(db, "INSERT INTO " + t + " (issue, draw_date, number) VALUES (?1, ?2, ?3)",
               insert) ||
      !prepare(db, "UPDATE " + t + " SET draw_date = ?2 WHERE issue = ?1", fill_date))
    return db_error(db, path_, "cannot prepare the import");
  // IMMEDIATE takes the write lock now, so no other connection can add an issue between the
  // look-up and the insert below.
  if (!exec(db, "BEGIN IMMEDIATE")) return db_error(db, path_, "cannot start the import");

  MergeReport report;
  auto fail = [&](std::string_view what) {
    Error e = db_error(db, path_, what);
    exec(db, "ROLLBACK");
    return e;
  };
  for (const Draw& d : draws) {
    // A statement that has been stepped must be reset before new values can be bound to it.
    sqlcipher().reset(find.s);
    sqlcipher().bind_int64(find.s, 1, d.issue);
    const int rc = sqlcipher().step(find.s);
    if (rc == SQLITE_ROW) {
      const int stored = sqlcipher().column_int(find.s, 0);
      const bool stored_date_empty = sqlcipher().column_bytes(find.s, 1) == 0;
      if (stored != d.number) {
        report.conflicts.push_back({d.issue, stored, d.number});
        continue;
      }
      // A draw whose missing date is filled in still counts as unchanged. A stored date is never
      // replaced, even when the new one differs.
      ++report.unchanged;
      if (stored_date_empty && !d.date.empty()) {
        sqlcipher().reset(fill_date.s);
        sqlcipher().bind_int64(fill_date.s, 1, d.issue);
        sqlcipher().bind_text(fill_date.s, 2, d.date.data(), int(d.date.size()), SQLITE_TRANSIENT);
        if (sqlcipher().step(fill_date.s) != SQLITE_DONE) return fail("cannot write a date");
      }
      continue;
    }
    if (rc != SQLITE_DONE) return fail("cannot read the stored draws");
    sqlcipher().reset(insert.s);
    sqlcipher().bind_int64(insert.s, 1, d.issue);
    // An empty date has a non-null pointer and is stored as '', which the NOT NULL column accepts.
    sqlcipher().bind_text(insert.s, 2, d.date.data(), int(d.date.size()), SQLITE_TRANSIENT);
    sqlcipher().bind_int(insert.s, 3, d.number);
    if (sqlcipher().step(insert.s) != SQLITE_DONE) return fail("cannot add a draw");
    ++report.added;
  }
  // The last look-up may still stand on a row; the reset ends that read before the commit.
  sqlcipher().reset(find.s);
  // A failed COMMIT can leave the transaction open, so it goes through fail and its ROLLBACK too.
  if (!exec(db, "COMMIT")) return fail("cannot finish the import");
  return report;
}

Result<std::vector<Draw>> HistoryStore::last(Lottery lottery, int count) const {
  Stmt st;
  // The inner query picks the highest issues and the outer one restores ascending order: from
  // issues 1 to 5 with count 2 it picks 5 and 4 and returns 4, 5.
  const std::string sql = std::string("SELECT issue, draw_date, number FROM (SELECT * FROM ") +
                          table_of(lottery) + " ORDER BY issue DESC LIMIT ?1) ORDER BY issue ASC";
  if (!prepare(h_->db, sql, st)) return db_error(h_->db, path_, "cannot read the draws");
  // A negative LIMIT means no limit in SQLite, so any negative count returns every draw; 0 returns
  // none.
  sqlcipher().bind_int(st.s, 1, count < 0 ? -1 : count);
  std::vector<Draw> out;
  int rc;
  while ((rc = sqlcipher().step(st.s)) == SQLITE_ROW) {
    Draw d;
    d.issue = sqlcipher().column_int64(st.s, 0);
    // The text is fetched before its length, so that column_bytes measures this same text.
    if (const auto* text = sqlcipher().column_text(st.s, 1))
      d.date.assign(reinterpret_cast<const char*>(text),
                    std::size_t(sqlcipher().column_bytes(st.s, 1)));
    d.number = sqlcipher().column_int(st.s, 2);
    out.push_back(std::move(d));
  }
  // The loop ends on any code but a row. Only SQLITE_DONE means the list is complete; otherwise
  // the partial list is dropped.
  if (rc != SQLITE_DONE) return db_error(h_->db, path_, "cannot read the draws");
  return out;
}

Result<int> HistoryStore::size(Lottery lottery) const {
  Stmt st;
  if (!prepare(h_->db, std::string("SELECT COUNT(*) FROM ") + table_of(lottery), st) ||
      sqlcipher().step(st.s) != SQLITE_ROW)
    return db_error(h_->db, path_, "cannot count the draws");
  return sqlcipher().column_int(st.s, 0);
}

// The first usable variable wins, and an empty one counts as unset. A relative XDG_DATA_HOME is
// passed over, so the store does not depend on the working directory. With only HOME=/home/u the
// result is /home/u/.local/share/numsieve/history.db.
std::filesystem::path default_store_path() {
  if (const char* p = std::getenv("NUMSIEVE_HISTORY_DB"); p && *p) return p;
  std::filesystem::path base;
  if (const char* x = std::getenv("XDG_DATA_HOME");
      x && *x && std::filesystem::path(x).is_absolute())
    base = x;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".local" / "share";
  else
    return {};
  return base / "numsieve" / "history.db";
}

}  // namespace numsieve::history
