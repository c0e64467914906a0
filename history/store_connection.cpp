// SQLCipher 3.4 (as a plain SQLite), opened on first use
// (common/sqlcipher_library.h).
#include "history/store_connection.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "common/app_paths.h"
#include "common/utf8_path.h"

namespace numsieve::history {
namespace {

// How many virtual-machine steps pass between two looks at the clock.
constexpr int kStepsBetweenLooks = 1000;

// Why `path` cannot be written, as the system says it: the file first, then
// its folder; a read-only disk when neither says more.
int why_not_writable(const std::filesystem::path& path) {
  if (const int err = write_access_error(path); err != 0 && err != ENOENT) return err;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  if (const int err = write_access_error(folder)) return err;
  return EROFS;
}

// The system error number behind the last failure on `db` (a damaged store
// is told apart before: no system error explains it).
int reason_of(sqlite3* db, const std::filesystem::path& path) {
  const int code = sqlcipher().errcode(db) & 0xff;
  switch (code) {
    case SQLITE_FULL: return ENOSPC;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return EBUSY;
    case SQLITE_PERM:
    case SQLITE_AUTH: return EACCES;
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

// SQLite's own words on one line and without ": ", which would end the
// path in "ACTION PATH: REASON".
std::string one_line(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && out.size() < 200; ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r')
      out += "; ";
    else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      out += ' ';
    else if (c == ':' && i + 1 < text.size() && text[i + 1] == ' ')
      out += " -";
    else
      out += c;
  }
  return out;
}

StoreProblem too_slow(const StoreConnection& h, const std::filesystem::path& path,
                      StorageAction action) {
  StoreProblem p;
  p.fault = StoreFault::too_slow;
  p.path = utf8_of(path);
  p.storage.action = action;
  p.storage.path = p.path;
  p.budget_ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(h.budget).count());
  return p;
}

// "cannot read PATH: disk I/O error (No space left on device)" and the like;
// a file that is no database at all is not_a_store, a damaged one damaged, a
// statement stopped by the budget too_slow.
StoreProblem db_problem(const StoreConnection& h, const std::filesystem::path& path,
                        StorageAction action) {
  sqlite3* db = h.db;
  const int code = sqlcipher().errcode(db) & 0xff;
  if (code == SQLITE_INTERRUPT) return too_slow(h, path, action);
  const std::string detail = one_line(sqlcipher().errmsg(db));
  if (code == SQLITE_NOTADB) {
    StoreProblem p;
    p.fault = StoreFault::not_a_store;
    p.path = utf8_of(path);
    p.detail = detail;
    return p;
  }
  if (code == SQLITE_CORRUPT) return damaged(path, action, detail);
  const int err = reason_of(db, path);
  std::string words = detail;
  if (code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_READONLY)
    words += std::string(" (") + std::strerror(err) + ")";
  return storage_failure(path, action, err, std::move(words));
}

int past_budget(void* handle) {
  const auto* h = static_cast<const StoreConnection*>(handle);
  return StoreClock::now() > h->deadline ? 1 : 0;
}

// An SQLite URI naming `path` (every byte that could be read as part of the
// URI's syntax written as %HH).
std::string file_uri(const std::filesystem::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char8_t byte : std::filesystem::absolute(path).generic_u8string()) {
    const auto c = static_cast<unsigned char>(byte);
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

}  // namespace

StoreProblem damaged(const std::filesystem::path& path, StorageAction action,
                     std::string_view detail) {
  StoreProblem p;
  p.fault = StoreFault::damaged;
  p.path = utf8_of(path);
  p.storage.action = action;
  p.storage.path = p.path;
  p.detail = one_line(detail);
  return p;
}

StoreProblem storage_failure(const std::filesystem::path& path, StorageAction action, int err,
                             std::string words) {
  StoreProblem p;
  p.fault = StoreFault::storage;
  p.path = utf8_of(path);
  p.storage.action = action;
  p.storage.path = p.path;
  p.storage.os_error = err;
  p.storage.english_reason = std::move(words);
  return p;
}

Error db_error(const StoreConnection& h, const std::filesystem::path& path, StorageAction action) {
  return store_error(db_problem(h, path, action));
}

bool exec(StoreConnection& h, const std::string& sql) {
  h.arm();
  return sqlcipher().exec(h.db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool prepare(StoreConnection& h, const std::string& sql, Stmt& st) {
  h.arm();
  return sqlcipher().prepare_v2(h.db, sql.c_str(), -1, &st.s, nullptr) == SQLITE_OK;
}

int run(StoreConnection& h, Stmt& st) {
  h.arm();
  return sqlcipher().step(st.s);
}

Result<OpenedConnection> open_connection(const std::filesystem::path& path, bool for_reading,
                                         StoreClock::duration budget) {
  OpenedConnection o;
  o.connection = std::make_unique<StoreConnection>();
  StoreConnection& h = *o.connection;
  h.budget = budget;
  sqlite3*& db = h.db;
  const std::string name = for_reading ? file_uri(path) + "?immutable=1" : utf8_of(path);
  const int flags = for_reading ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                                : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlcipher().open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    if (!db)
      return store_error(storage_failure(path, StorageAction::open, ENOMEM, "out of memory"));
    return db_error(h, path, StorageAction::open);
  }
  sqlcipher().busy_timeout(db, 2000);
  sqlcipher().progress_handler(db, kStepsBetweenLooks, &past_budget, &h);
  // Each page's cells are checked as they are read: a damaged or made-up
  // page is an error, not a wild read.
  exec(h, "PRAGMA cell_size_check = ON");
  Stmt st;
  if (!prepare(h, "PRAGMA user_version", st) || sqlcipher().step(st.s) != SQLITE_ROW)
    return db_error(h, path, StorageAction::read);
  o.version = sqlcipher().column_int(st.s, 0);
  return o;
}

}  // namespace numsieve::history
