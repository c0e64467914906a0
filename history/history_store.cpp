// SQLCipher 3.4 (as a plain SQLite), opened on first use
// (common/sqlcipher_library.h).
#include "history/history_store.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "common/app_paths.h"
#include "common/environment.h"
#include "common/sqlcipher_library.h"
#include "common/utf8_path.h"

namespace numsieve::history {
namespace {

// Table names come from this switch only, never from outside input; every
// value goes in through a bound parameter.
const char* table_of(Lottery l) { return l == Lottery::fc3d ? "draws_3d" : "draws_pl3"; }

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

struct HistoryStore::Handle {
  sqlite3* db = nullptr;
  ~Handle() {
    if (db) sqlcipher().close(db);
  }
};

namespace {

// Why `path` cannot be written, as the system says it: the file first, then
// its folder; a read-only disk when neither says more.
int why_not_writable(const std::filesystem::path& path) {
  if (const int err = write_access_error(path); err != 0 && err != ENOENT) return err;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  if (const int err = write_access_error(folder)) return err;
  return EROFS;
}

// The system error number behind the last failure on `db`.
int reason_of(sqlite3* db, const std::filesystem::path& path) {
  const int code = sqlcipher().errcode(db) & 0xff;
  switch (code) {
    case SQLITE_FULL: return ENOSPC;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return EBUSY;
    case SQLITE_PERM:
    case SQLITE_AUTH: return EACCES;
    case SQLITE_CORRUPT: return kDamagedStore;
    case SQLITE_READONLY: return why_not_writable(path);
    default: break;
  }
  const int sys = sqlcipher().system_errno(db);
  if (code == SQLITE_CANTOPEN) {
    // The system's last word may concern a journal that simply was not
    // there; a store that is there failed because of where it is.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return EISDIR;
    if (std::filesystem::exists(path, ec)) return why_not_writable(path);
  }
  return sys != 0 ? sys : EIO;
}

constexpr std::string_view kDamagedAdvice =
    "the history database is damaged and was left as it is (restore it from a copy, or move it "
    "aside and "
    "import the draws again)";

// SQLite's own words on one line and without ": ", which would end the
// path in "ACTION PATH: REASON".
std::string one_line(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && out.size() < 200; ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r')
      out += "; ";
    else if (c == ':' && i + 1 < text.size() && text[i + 1] == ' ')
      out += " -";
    else
      out += c;
  }
  return out;
}

Error damaged(const std::filesystem::path& path, std::string_view action, std::string_view detail) {
  return Error{ErrorCode::io,
               std::string(action) + " " + path.string() + ": " + std::string(kDamagedAdvice) +
                   " - " + one_line(detail),
               kDamagedStore};
}

// "cannot read PATH: disk I/O error (No space left on device)" and the like;
// a file that is no database at all is ErrorCode::input.
Error db_error(sqlite3* db, const std::filesystem::path& path, std::string_view action) {
  const int code = sqlcipher().errcode(db) & 0xff;
  const std::string detail = one_line(sqlcipher().errmsg(db));
  if (code == SQLITE_NOTADB)
    return Error{ErrorCode::input, path.string() + ": not a history database (" + detail + ")"};
  const int err = reason_of(db, path);
  if (err == kDamagedStore) return damaged(path, action, detail);
  std::string message = std::string(action) + " " + path.string() + ": " + detail;
  if (code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_READONLY)
    message += std::string(" (") + std::strerror(err) + ")";
  return Error{ErrorCode::io, std::move(message), err};
}

bool exec(sqlite3* db, const std::string& sql) {
  return sqlcipher().exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool prepare(sqlite3* db, const std::string& sql, Stmt& st) {
  return sqlcipher().prepare_v2(db, sql.c_str(), -1, &st.s, nullptr) == SQLITE_OK;
}

// An SQLite URI naming `path` (every byte that could be read as part of the
// URI's syntax written as %HH).
std::string file_uri(const std::filesystem::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : std::filesystem::absolute(path).string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += char(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

struct Opened {
  std::unique_ptr<HistoryStore::Handle> handle;
  int version = 0;
};

}  // namespace

// Opens the file for writing, or (`for_reading`) as an unchanging file that
// needs neither a journal nor locks, which a read-only or full disk still
// allows; and reads the schema version.
static Result<Opened> open_handle(const std::filesystem::path& path, bool for_reading) {
  Opened o;
  o.handle = std::make_unique<HistoryStore::Handle>();
  sqlite3*& db = o.handle->db;
  const std::string name = for_reading ? file_uri(path) + "?immutable=1" : path.string();
  const int flags = for_reading ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                                : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlcipher().open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    if (!db)
      return Error{ErrorCode::io, "cannot open " + path.string() + ": out of memory", ENOMEM};
    return db_error(db, path, "cannot open");
  }
  sqlcipher().busy_timeout(db, 2000);
  if (!for_reading) {
    // A write-ahead log needs one sync per import instead of several, and
    // with synchronous=NORMAL a crash can lose at most the last import, never
    // corrupt the file. A store on a file system without shared memory keeps
    // the rollback journal (the pragma then simply answers "delete").
    exec(db, "PRAGMA journal_mode = WAL");
    exec(db, "PRAGMA synchronous = NORMAL");
  }
  Stmt st;
  if (!prepare(db, "PRAGMA user_version", st) || sqlcipher().step(st.s) != SQLITE_ROW)
    return db_error(db, path, "cannot read");
  o.version = sqlcipher().column_int(st.s, 0);
  return o;
}

HistoryStore::HistoryStore(std::unique_ptr<Handle> h, std::filesystem::path path)
    : h_(std::move(h)), path_(std::move(path)) {}
HistoryStore::~HistoryStore() = default;

Result<std::unique_ptr<HistoryStore>> HistoryStore::open(const std::filesystem::path& path) {
  if (path.empty())
    return Error{ErrorCode::io, "no place for the history database (HOME is not set)"};
  if (const std::string& missing = load_sqlcipher(); !missing.empty())
    return Error{ErrorCode::io, missing};
  std::error_code exists_ec;
  const bool exists = std::filesystem::exists(path, exists_ec);
  if (path.has_parent_path() && !exists) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
      return Error{ErrorCode::io,
                   "cannot create " + path.parent_path().string() + ": " + ec.message(),
                   ec.value()};
  }
  auto opened = open_handle(path, false);
  std::optional<Error> read_only;
  if (!opened) {
    // The draws of a store that cannot be written can still be read; a
    // damaged store, one that is not ours and one another program holds are
    // reported as they are.
    const Error& e = opened.error();
    const bool readable_instead = exists && e.code == ErrorCode::io &&
                                  e.os_error != kDamagedStore && e.os_error != EBUSY &&
                                  e.os_error != 0;
    if (!readable_instead) return e;
    auto reading = open_handle(path, true);
    if (!reading)
      return reading.error().code == ErrorCode::input || reading.error().os_error == kDamagedStore
                 ? reading.error()
                 : e;
    if (reading->version < 1) return e;  // no tables to read
    read_only =
        Error{ErrorCode::io, "cannot write " + path.string() + ": " + std::strerror(e.os_error),
              e.os_error};
    opened = std::move(reading);
  } else if (const int err = write_access_error(path); err != 0) {
    // SQLite opens a file it may not write for reading without a word.
    read_only =
        Error{ErrorCode::io, "cannot write " + path.string() + ": " + std::strerror(err), err};
  }
  sqlite3* db = opened->handle->db;
  const int version = opened->version;
  if (version > kSchemaVersion)
    return Error{ErrorCode::input, path.string() + ": written by a newer version (schema " +
                                       std::to_string(version) + ")"};
  if (version < 1) {
    // Version 1: one table per lottery, keyed by issue number.
    std::string sql = "BEGIN IMMEDIATE;";
    for (Lottery l : {Lottery::fc3d, Lottery::pl3})
      sql += std::string("CREATE TABLE IF NOT EXISTS ") + table_of(l) +
             " (issue INTEGER PRIMARY KEY, draw_date TEXT NOT NULL DEFAULT '',"
             " number INTEGER NOT NULL CHECK (number BETWEEN 0 AND 999));";
    sql += "PRAGMA user_version = 1; COMMIT;";
    if (!exec(db, sql)) {
      Error e = db_error(db, path, "cannot write");
      exec(db, "ROLLBACK");
      return e;
    }
  }
  auto store = std::unique_ptr<HistoryStore>(new HistoryStore(std::move(opened->handle), path));
  store->read_only_ = std::move(read_only);
  return store;
}

Result<MergeReport> HistoryStore::merge(Lottery lottery, std::span<const Draw> draws) {
  if (read_only_) return *read_only_;
  sqlite3* db = h_->db;
  const std::string t = table_of(lottery);
  Stmt find, insert, fill_date;
  if (!prepare(db, "SELECT number, draw_date FROM " + t + " WHERE issue = ?1", find) ||
      !prepare(db, "INSERT INTO " + t + " (issue, draw_date, number) VALUES (?1, ?2, ?3)",
               insert) ||
      !prepare(db, "UPDATE " + t + " SET draw_date = ?2 WHERE issue = ?1", fill_date))
    return db_error(db, path_, "cannot read");
  if (!exec(db, "BEGIN IMMEDIATE")) return db_error(db, path_, "cannot write");

  MergeReport report;
  auto fail = [&](std::string_view what) {
    Error e = db_error(db, path_, what);
    exec(db, "ROLLBACK");
    return e;
  };
  // Nothing goes into a damaged store: the player keeps the file as it is,
  // for a copy to replace it or for a tool to save what can be saved.
  {
    Stmt check;
    if (!prepare(db, "PRAGMA quick_check", check)) return fail("cannot read");
    const int rc = sqlcipher().step(check.s);
    if (rc != SQLITE_ROW) return fail("cannot read");
    const auto* first = sqlcipher().column_text(check.s, 0);
    const std::string answer = first ? reinterpret_cast<const char*>(first) : "";
    if (answer != "ok") {
      exec(db, "ROLLBACK");
      return damaged(path_, "cannot write", answer);
    }
  }
  for (const Draw& d : draws) {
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
      ++report.unchanged;
      if (stored_date_empty && !d.date.empty()) {
        sqlcipher().reset(fill_date.s);
        sqlcipher().bind_int64(fill_date.s, 1, d.issue);
        sqlcipher().bind_text(fill_date.s, 2, d.date.data(), int(d.date.size()), SQLITE_TRANSIENT);
        if (sqlcipher().step(fill_date.s) != SQLITE_DONE) return fail("cannot write");
      }
      continue;
    }
    if (rc != SQLITE_DONE) return fail("cannot read");
    sqlcipher().reset(insert.s);
    sqlcipher().bind_int64(insert.s, 1, d.issue);
    sqlcipher().bind_text(insert.s, 2, d.date.data(), int(d.date.size()), SQLITE_TRANSIENT);
    sqlcipher().bind_int(insert.s, 3, d.number);
    if (sqlcipher().step(insert.s) != SQLITE_DONE) return fail("cannot write");
    ++report.added;
  }
  sqlcipher().reset(find.s);
  if (!exec(db, "COMMIT")) return fail("cannot write");
  return report;
}

Result<std::vector<Draw>> HistoryStore::last(Lottery lottery, int count) const {
  Stmt st;
  const std::string sql = std::string("SELECT issue, draw_date, number FROM (SELECT * FROM ") +
                          table_of(lottery) + " ORDER BY issue DESC LIMIT ?1) ORDER BY issue ASC";
  if (!prepare(h_->db, sql, st)) return db_error(h_->db, path_, "cannot read");
  sqlcipher().bind_int(st.s, 1, count < 0 ? -1 : count);
  std::vector<Draw> out;
  int rc;
  while ((rc = sqlcipher().step(st.s)) == SQLITE_ROW) {
    Draw d;
    d.issue = sqlcipher().column_int64(st.s, 0);
    if (const auto* text = sqlcipher().column_text(st.s, 1))
      d.date.assign(reinterpret_cast<const char*>(text),
                    std::size_t(sqlcipher().column_bytes(st.s, 1)));
    d.number = sqlcipher().column_int(st.s, 2);
    out.push_back(std::move(d));
  }
  if (rc != SQLITE_DONE) return db_error(h_->db, path_, "cannot read");
  return out;
}

Result<int> HistoryStore::size(Lottery lottery) const {
  Stmt st;
  if (!prepare(h_->db, std::string("SELECT COUNT(*) FROM ") + table_of(lottery), st) ||
      sqlcipher().step(st.s) != SQLITE_ROW)
    return db_error(h_->db, path_, "cannot read");
  return sqlcipher().column_int(st.s, 0);
}

std::filesystem::path default_store_path() {
  if (const auto p = environment_value("NUMSIEVE_HISTORY_DB"); p && !p->empty())
    return path_from_utf8(*p);
  const std::filesystem::path folder = user_data_folder();
  if (folder.empty()) return {};
  return folder / "history.db";
}

}  // namespace numsieve::history
