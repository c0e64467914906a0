// SQLCipher 3.4 (as a plain SQLite), opened on first use
// (common/sqlcipher_library.h).
#include "history/history_store.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "common/sqlcipher_library.h"
#include "history/draw_date.h"
#include "history/store_schema.h"
#include "history/text_join.h"

namespace numsieve::history {
namespace {

using Clock = std::chrono::steady_clock;

// Table names come from draws_table only, never from outside input; every
// value goes in through a bound parameter.
const char* table_of(Lottery l) { return draws_table(l); }

// The origin column's values: the three DrawOrigins, and a list's draw the
// player removed (kept so that no list brings it back; never read as a draw).
constexpr int kRemovedFromList = 4;

// How many virtual-machine steps pass between two looks at the clock.
constexpr int kStepsBetweenLooks = 1000;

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

// The connection and its time budget. Every statement is armed before it
// starts (arm()); the progress handler stops it once the budget is spent,
// and SQLite answers SQLITE_INTERRUPT (StoreFault::too_slow).
struct HistoryStore::Handle {
  sqlite3* db = nullptr;
  Clock::duration budget{};
  Clock::time_point deadline{};
  // The schema the queries read: 1 for a store that could not be migrated
  // (it is then only read), 2 otherwise.
  int version = 0;
  bool writing = false;  // start_writing has run
  void arm() { deadline = Clock::now() + budget; }
  ~Handle() {
    if (db) sqlcipher().close(db);
  }
};

namespace {

// Why `path` cannot be written, as the system says it: the file first, then
// its folder; a read-only disk when neither says more.
int why_not_writable(const std::filesystem::path& path) {
  if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) return errno;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  if (::access(folder.c_str(), W_OK) != 0) return errno;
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

StoreProblem too_slow(const HistoryStore::Handle& h, const std::filesystem::path& path,
                      StorageAction action) {
  StoreProblem p;
  p.fault = StoreFault::too_slow;
  p.path = path.string();
  p.storage.action = action;
  p.storage.path = p.path;
  p.budget_ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(h.budget).count());
  return p;
}

StoreProblem damaged(const std::filesystem::path& path, StorageAction action,
                     std::string_view detail) {
  StoreProblem p;
  p.fault = StoreFault::damaged;
  p.path = path.string();
  p.storage.action = action;
  p.storage.path = p.path;
  p.detail = one_line(detail);
  return p;
}

// `action` failed on `path` with the system's `err`, SQLite saying `words`
// (or nothing more than the system's reason when `words` is empty).
StoreProblem storage_failure(const std::filesystem::path& path, StorageAction action, int err,
                             std::string words = {}) {
  StoreProblem p;
  p.fault = StoreFault::storage;
  p.path = path.string();
  p.storage.action = action;
  p.storage.path = p.path;
  p.storage.os_error = err;
  p.storage.english_reason = std::move(words);
  return p;
}

// "cannot read PATH: disk I/O error (No space left on device)" and the like;
// a file that is no database at all is not_a_store, a damaged one damaged, a
// statement stopped by the budget too_slow.
StoreProblem db_problem(const HistoryStore::Handle& h, const std::filesystem::path& path,
                        StorageAction action) {
  sqlite3* db = h.db;
  const int code = sqlcipher().errcode(db) & 0xff;
  if (code == SQLITE_INTERRUPT) return too_slow(h, path, action);
  const std::string detail = one_line(sqlcipher().errmsg(db));
  if (code == SQLITE_NOTADB) {
    StoreProblem p;
    p.fault = StoreFault::not_a_store;
    p.path = path.string();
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

Error db_error(const HistoryStore::Handle& h, const std::filesystem::path& path,
               StorageAction action) {
  return store_error(db_problem(h, path, action));
}

// Every statement starts its budget anew: exec and prepare arm the clock,
// and so does run before each execution of a prepared statement. The steps
// of one execution share its budget, so a statement that never ends is
// stopped however quickly each row comes.
bool exec(HistoryStore::Handle& h, const std::string& sql) {
  h.arm();
  return sqlcipher().exec(h.db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool prepare(HistoryStore::Handle& h, const std::string& sql, Stmt& st) {
  h.arm();
  return sqlcipher().prepare_v2(h.db, sql.c_str(), -1, &st.s, nullptr) == SQLITE_OK;
}

// Runs `st` (reset and bound by the caller) to its first row (or its end).
int run(HistoryStore::Handle& h, Stmt& st) {
  h.arm();
  return sqlcipher().step(st.s);
}

int past_budget(void* handle) {
  const auto* h = static_cast<const HistoryStore::Handle*>(handle);
  return Clock::now() > h->deadline ? 1 : 0;
}

std::string column_shown(sqlite3_stmt* s, int i) {
  const auto* text = sqlcipher().column_text(s, i);
  if (!text) return "NULL";
  return shown_value(std::string_view(reinterpret_cast<const char*>(text),
                                      std::size_t(sqlcipher().column_bytes(s, i))));
}

// One stored row as the queries give it: issue, draw_date, number, origin.
struct Row {
  long long issue = 0;
  std::string date;
  int number = 0;
  int origin = 1;
  StoredDraw stored() const { return {{issue, date, number}, DrawOrigin(origin)}; }
};

// Reads the row at columns `first`.. of `s`, or says which value is out of
// range: the values of a file the program did not write may be anything
// (a text in a number's column, a number past 999, a date holding a line
// break or an escape character).
std::optional<RowProblem> read_row(sqlite3_stmt* s, int first, Lottery lottery, Row& out) {
  const auto& f = sqlcipher();
  // The words are made only for a row that is refused.
  const auto refuse = [&](RowColumn column, int i) {
    RowProblem p;
    p.lottery = lottery;
    p.issue = column_shown(s, first);
    p.column = column;
    p.value = column_shown(s, i);
    return p;
  };
  if (f.column_type(s, first) != SQLITE_INTEGER || f.column_int64(s, first) < 1)
    return refuse(RowColumn::issue, first);
  out.issue = f.column_int64(s, first);
  const int date = first + 1, number = first + 2, origin = first + 3;
  if (f.column_type(s, date) != SQLITE_TEXT) return refuse(RowColumn::date, date);
  out.date.assign(reinterpret_cast<const char*>(f.column_text(s, date)),
                  std::size_t(f.column_bytes(s, date)));
  if (!out.date.empty() && !is_draw_date(out.date)) return refuse(RowColumn::date, date);
  if (f.column_type(s, number) != SQLITE_INTEGER || f.column_int64(s, number) < 0 ||
      f.column_int64(s, number) > 999)
    return refuse(RowColumn::number, number);
  out.number = f.column_int(s, number);
  if (f.column_type(s, origin) != SQLITE_INTEGER || f.column_int64(s, origin) < 1 ||
      f.column_int64(s, origin) > kRemovedFromList)
    return refuse(RowColumn::origin, origin);
  out.origin = f.column_int(s, origin);
  return std::nullopt;
}

Error bad_row(const std::filesystem::path& path, RowProblem row) {
  StoreProblem p;
  p.fault = StoreFault::bad_row;
  p.path = path.string();
  p.row = std::move(row);
  return store_error(std::move(p));
}

// Nothing goes in that a read would refuse.
std::optional<RowProblem> out_of_range(Lottery lottery, const Draw& d) {
  const std::string issue = std::to_string(d.issue);
  if (d.issue < 1) return RowProblem{lottery, issue, RowColumn::issue, issue};
  if (d.number < 0 || d.number > 999)
    return RowProblem{lottery, issue, RowColumn::number, std::to_string(d.number)};
  if (!d.date.empty() && !is_draw_date(d.date))
    return RowProblem{lottery, issue, RowColumn::date, shown_value(d.date)};
  return std::nullopt;
}

// The origin as the queries read it: a store of version 1 has none, and
// every draw in it counts as the player's import.
std::string origin_of(const HistoryStore::Handle& h) {
  return h.version >= 2 ? "origin" : "1 AS origin";
}
// The draws that count (a list's draw the player removed does not).
std::string live(const HistoryStore::Handle& h) {
  return h.version >= 2 ? " WHERE origin <> " + std::to_string(kRemovedFromList) : "";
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

// A path that is there but is no regular file is refused before SQLite sees
// it: SQLite would open a device or a pipe, and make its journal beside it
// ("/dev/full-journal").
std::optional<StoreProblem> not_a_file(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found ||
      status.type() == std::filesystem::file_type::regular)
    return std::nullopt;
  if (status.type() == std::filesystem::file_type::directory)
    return storage_failure(
        path, StorageAction::open, EISDIR,
        std::string("unable to open database file (") + std::strerror(EISDIR) + ")");
  StoreProblem p;
  p.fault = StoreFault::storage;
  p.path = path.string();
  p.storage.action = StorageAction::open;
  p.storage.fault = StorageFault::not_a_regular_file;
  p.storage.path = p.path;
  return p;
}

// The file's schema as sqlite_master lists it, and the problem with it.
Result<std::optional<SchemaProblem>> check_schema(HistoryStore::Handle& h,
                                                  const std::filesystem::path& path, int version) {
  std::vector<SchemaEntry> entries;
  {
    Stmt st;
    if (!prepare(h, "SELECT type, name, sql FROM sqlite_master ORDER BY rowid", st))
      return db_error(h, path, StorageAction::read);
    int rc;
    const auto text = [&](int i) {
      const auto* t = sqlcipher().column_text(st.s, i);
      return t ? std::string(reinterpret_cast<const char*>(t),
                             std::size_t(sqlcipher().column_bytes(st.s, i)))
               : std::string();
    };
    while ((rc = sqlcipher().step(st.s)) == SQLITE_ROW)
      entries.push_back({text(0), text(1), text(2)});
    if (rc != SQLITE_DONE) return db_error(h, path, StorageAction::read);
  }
  bool failed = false;
  const auto columns_of = [&](const std::string& table) {
    std::vector<std::string> columns;
    Stmt st;
    // `table` is one of the program's own names (store_schema.h asks for no other).
    if (!prepare(h, "PRAGMA table_info(" + table + ")", st)) {
      failed = true;
      return columns;
    }
    int rc;
    while ((rc = sqlcipher().step(st.s)) == SQLITE_ROW) {
      const auto* name = sqlcipher().column_text(st.s, 1);
      columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
    }
    failed = failed || rc != SQLITE_DONE;
    return columns;
  };
  auto problem = schema_problem(version, entries, columns_of);
  if (failed) return db_error(h, path, StorageAction::read);
  return problem;
}

// Why nothing may be written to the store: it is damaged, or a draw in the
// tables of `lotteries` is out of range. The player keeps the file as it is,
// for a copy to replace it or for a tool to save what can be saved. Only
// reads: a store refused here is left byte for byte as it was.
std::optional<Error> unfit_for_writing(HistoryStore::Handle& h, const std::filesystem::path& path,
                                       std::initializer_list<Lottery> lotteries) {
  {
    Stmt check;
    if (!prepare(h, "PRAGMA quick_check", check) || sqlcipher().step(check.s) != SQLITE_ROW)
      return db_error(h, path, StorageAction::read);
    const auto* first = sqlcipher().column_text(check.s, 0);
    const std::string answer = first ? reinterpret_cast<const char*>(first) : "";
    if (answer != "ok") return store_error(damaged(path, StorageAction::write, answer));
  }
  // The rows read_row would refuse, found by SQLite itself (a scan in C++
  // of every row costs an import three times as much), then worded by
  // read_row. date(D, '+0 days') gives back a day that exists unchanged and
  // moves one that does not (2026-02-30 to 2026-03-02).
  const std::string out_of_range =
      " WHERE NOT (typeof(issue) = 'integer' AND issue >= 1"
      " AND typeof(number) = 'integer' AND number BETWEEN 0 AND 999"
      " AND typeof(draw_date) = 'text' AND (draw_date = '' OR (draw_date GLOB"
      " '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' AND draw_date >= '1900'"
      " AND date(draw_date, '+0 days') = draw_date))";
  const std::string origin_in_range =
      h.version >= 2 ? join(" AND typeof(origin) = 'integer' AND origin BETWEEN 1 AND ",
                            std::to_string(kRemovedFromList))
                     : std::string();
  for (const Lottery l : lotteries) {
    Stmt st;
    if (!prepare(h,
                 join("SELECT issue, draw_date, number, ", origin_of(h), " FROM ", table_of(l),
                      out_of_range, origin_in_range, ") LIMIT 1"),
                 st))
      return db_error(h, path, StorageAction::read);
    const int rc = sqlcipher().step(st.s);
    Row row;
    if (rc == SQLITE_ROW)
      if (auto bad = read_row(st.s, 0, l, row)) return bad_row(path, std::move(*bad));
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return db_error(h, path, StorageAction::read);
  }
  return std::nullopt;
}

// Before the first write of a connection. A write-ahead log needs one sync
// per import instead of several, and with synchronous=NORMAL a crash can
// lose at most the last import, never corrupt the file. A store on a file
// system without shared memory keeps the rollback journal (the pragma then
// simply answers "delete"). Not done on opening: a store that is only read
// is not changed at all.
void start_writing(HistoryStore::Handle& h) {
  if (h.writing) return;
  h.writing = true;
  exec(h, "PRAGMA journal_mode = WAL");
  exec(h, "PRAGMA synchronous = NORMAL");
}

// Brings a store of an earlier version (0: a new file) to kStoreVersion in
// one transaction: every table and the version move together or not at all.
bool migrate(HistoryStore::Handle& h, int from) {
  std::string sql = "BEGIN IMMEDIATE;";
  for (Lottery l : {Lottery::fc3d, Lottery::pl3}) {
    if (from < 1)
      sql += table_sql(l, kStoreVersion) + ";";
    else if (from < 2)
      sql += join("ALTER TABLE ", table_of(l), " ADD COLUMN ", kOriginColumn, ";");
  }
  sql += "PRAGMA user_version = " + std::to_string(kStoreVersion) + "; COMMIT;";
  return exec(h, sql);
}

}  // namespace

// Opens the file for writing, or (`for_reading`) as an unchanging file that
// needs neither a journal nor locks, which a read-only or full disk still
// allows; and reads the schema version. Nothing is written here.
static Result<Opened> open_handle(const std::filesystem::path& path, bool for_reading,
                                  Clock::duration budget) {
  Opened o;
  o.handle = std::make_unique<HistoryStore::Handle>();
  HistoryStore::Handle& h = *o.handle;
  h.budget = budget;
  sqlite3*& db = h.db;
  const std::string name = for_reading ? file_uri(path) + "?immutable=1" : path.string();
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

HistoryStore::HistoryStore(std::unique_ptr<Handle> h, std::filesystem::path path)
    : h_(std::move(h)), path_(std::move(path)) {}
HistoryStore::~HistoryStore() = default;

Result<std::unique_ptr<HistoryStore>> HistoryStore::open(const std::filesystem::path& path,
                                                         StoreOptions options) {
  if (path.empty()) return store_error({StoreFault::no_place});
  if (const std::string& missing = load_sqlcipher(); !missing.empty()) {
    StoreProblem p{StoreFault::library_missing};
    p.detail = missing;
    return store_error(std::move(p));
  }
  if (auto refused = not_a_file(path)) return store_error(std::move(*refused));
  std::error_code exists_ec;
  const bool exists = std::filesystem::exists(path, exists_ec);
  if (path.has_parent_path() && !exists) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      StoreProblem p{StoreFault::no_folder, path.string()};
      p.storage.action = StorageAction::create_folder;
      p.storage.path = path.parent_path().string();
      p.storage.os_error = ec.value();
      p.storage.english_reason = ec.message();
      return store_error(std::move(p));
    }
  }
  const Clock::duration budget = options.budget;
  auto opened = open_handle(path, false, budget);
  std::optional<Error> read_only;
  if (!opened) {
    // The draws of a store that cannot be written can still be read; a
    // damaged store, one that is not ours and one another program holds are
    // reported as they are.
    const Error& e = opened.error();
    const StoreProblem* why = e.problem_as<StoreProblem>();
    const bool readable_instead = exists && why && why->fault == StoreFault::storage &&
                                  why->storage.os_error != EBUSY && why->storage.os_error != 0;
    if (!readable_instead) return e;
    auto reading = open_handle(path, true, budget);
    if (!reading) {
      // Read as it is, the file may say more: that it is no store, or damaged.
      const StoreProblem* again = reading.error().problem_as<StoreProblem>();
      const bool says_more =
          again && (again->fault == StoreFault::not_a_store || again->fault == StoreFault::damaged);
      return says_more ? reading.error() : e;
    }
    if (reading->version < 1) return e;  // no tables to read
    read_only = store_error(storage_failure(path, StorageAction::write, why->storage.os_error));
    opened = std::move(reading);
  } else if (::access(path.c_str(), W_OK) != 0) {
    // SQLite opens a file it may not write for reading without a word.
    read_only = store_error(storage_failure(path, StorageAction::write, errno));
  }
  Handle& h = *opened->handle;
  const int version = opened->version;
  if (version > kStoreVersion) {
    StoreProblem p{StoreFault::newer_schema, path.string()};
    p.version = version;
    return store_error(std::move(p));
  }
  // Nothing is read, and nothing written, before the schema is known to be
  // the program's own.
  auto schema = check_schema(h, path, version);
  if (!schema) return schema.error();
  if (*schema) {
    StoreProblem p{StoreFault::unexpected_schema, path.string()};
    p.schema = std::move(**schema);
    return store_error(std::move(p));
  }
  h.version = version;
  if (read_only && version < 1) return *read_only;  // no tables to read, none can be made
  if (!read_only && version < kStoreVersion) {
    // Nothing is migrated that would be refused when read.
    if (version >= 1)
      if (auto unfit = unfit_for_writing(h, path, {Lottery::fc3d, Lottery::pl3})) return *unfit;
    start_writing(h);
    {
      if (!migrate(h, version)) {
        Error e = db_error(h, path, StorageAction::write);
        exec(h, "ROLLBACK");
        // A store of the previous version on a disk that takes nothing more
        // is still read as it is.
        const StoreProblem* why = e.problem_as<StoreProblem>();
        if (version < 1 || !why || why->fault != StoreFault::storage) return e;
        read_only = std::move(e);
      } else {
        h.version = kStoreVersion;
      }
    }
  }
  auto store = std::unique_ptr<HistoryStore>(new HistoryStore(std::move(opened->handle), path));
  store->read_only_ = std::move(read_only);
  return store;
}

Result<MergeReport> HistoryStore::merge(Lottery lottery, std::span<const Draw> draws,
                                        DrawOrigin from) {
  if (read_only_) return *read_only_;
  for (const Draw& d : draws)
    if (auto bad = out_of_range(lottery, d)) return bad_row(path_, std::move(*bad));
  Handle& h = *h_;
  if (auto unfit = unfit_for_writing(h, path_, {lottery})) return *unfit;
  start_writing(h);
  const std::string t = table_of(lottery);
  Stmt find, insert, update;
  if (!prepare(h, "SELECT issue, draw_date, number, origin FROM " + t + " WHERE issue = ?1",
               find) ||
      !prepare(h,
               "INSERT INTO " + t + " (issue, draw_date, number, origin) VALUES (?1, ?2, ?3, ?4)",
               insert) ||
      !prepare(h, "UPDATE " + t + " SET draw_date = ?2, number = ?3, origin = ?4 WHERE issue = ?1",
               update))
    return db_error(h, path_, StorageAction::read);
  if (!exec(h, "BEGIN IMMEDIATE")) return db_error(h, path_, StorageAction::write);

  MergeReport report;
  auto fail = [&](StorageAction what) {
    Error e = db_error(h, path_, what);
    exec(h, "ROLLBACK");
    return e;
  };
  // Writes `d` as the draw of origin `origin`, a new row or over the old one.
  const auto write = [&](Stmt& st, const Draw& d, int origin) {
    sqlcipher().reset(st.s);
    sqlcipher().bind_int64(st.s, 1, d.issue);
    sqlcipher().bind_text(st.s, 2, d.date.data(), int(d.date.size()), SQLITE_TRANSIENT);
    sqlcipher().bind_int(st.s, 3, d.number);
    sqlcipher().bind_int(st.s, 4, origin);
    return run(h, st) == SQLITE_DONE;
  };
  const bool from_player = players(from);
  for (const Draw& d : draws) {
    sqlcipher().reset(find.s);
    sqlcipher().bind_int64(find.s, 1, d.issue);
    const int rc = run(h, find);
    if (rc == SQLITE_DONE) {
      if (!write(insert, d, int(from))) return fail(StorageAction::write);
      ++report.added;
      continue;
    }
    if (rc != SQLITE_ROW) return fail(StorageAction::read);
    Row row;
    if (auto bad = read_row(find.s, 0, lottery, row)) {
      sqlcipher().reset(find.s);
      exec(h, "ROLLBACK");
      return bad_row(path_, std::move(*bad));
    }
    sqlcipher().reset(find.s);
    if (row.origin == kRemovedFromList) {
      // The player removed the list's draw: a list does not bring it back,
      // the player's own draw takes its place.
      if (!from_player) {
        ++report.withdrawn;
        continue;
      }
      if (!write(update, d, int(from))) return fail(StorageAction::write);
      ++report.added;
      continue;
    }
    const bool stored_players = players(DrawOrigin(row.origin));
    if (from_player && !stored_players) {
      // The player's draw replaces the list's, keeping the list's date
      // only where the player's draw has none.
      const Draw now{d.issue, d.date.empty() ? row.date : d.date, d.number};
      if (now.number != row.number || now.date != row.date)
        report.corrected.push_back({{row.issue, row.date, row.number}, now});
      else
        ++report.unchanged;
      if (!write(update, now, int(from))) return fail(StorageAction::write);
      continue;
    }
    if (row.number != d.number) {
      report.conflicts.push_back({d.issue, row.number, d.number});
      continue;
    }
    ++report.unchanged;
    // A date is filled in from the same side only: a list never dates the
    // player's draws.
    if (row.date.empty() && !d.date.empty() && stored_players == from_player) {
      const Draw dated{d.issue, d.date, row.number};
      if (!write(update, dated, row.origin)) return fail(StorageAction::write);
    }
  }
  if (!exec(h, "COMMIT")) return fail(StorageAction::write);
  return report;
}

Result<std::vector<StoredDraw>> HistoryStore::last_stored(Lottery lottery, int count) const {
  Handle& h = *h_;
  Stmt st;
  const std::string sql =
      join("SELECT issue, draw_date, number, origin FROM (SELECT issue, draw_date, number, ",
           origin_of(h), " FROM ", table_of(lottery), live(h),
           " ORDER BY issue DESC LIMIT ?1) ORDER BY issue ASC");
  if (!prepare(h, sql, st)) return db_error(h, path_, StorageAction::read);
  sqlcipher().bind_int(st.s, 1, count < 0 ? -1 : count);
  std::vector<StoredDraw> out;
  int rc;
  while ((rc = sqlcipher().step(st.s)) == SQLITE_ROW) {
    Row row;
    if (auto bad = read_row(st.s, 0, lottery, row)) return bad_row(path_, std::move(*bad));
    out.push_back(row.stored());
  }
  if (rc != SQLITE_DONE) return db_error(h, path_, StorageAction::read);
  return out;
}

Result<std::vector<StoredDraw>> HistoryStore::between(Lottery lottery, long long first,
                                                      long long last) const {
  Handle& h = *h_;
  Stmt st;
  const std::string sql = join("SELECT issue, draw_date, number, ", origin_of(h), " FROM ",
                               table_of(lottery), live(h).empty() ? " WHERE" : live(h) + " AND",
                               " issue BETWEEN ?1 AND ?2 ORDER BY issue ASC");
  if (!prepare(h, sql, st)) return db_error(h, path_, StorageAction::read);
  sqlcipher().bind_int64(st.s, 1, first);
  sqlcipher().bind_int64(st.s, 2, last);
  std::vector<StoredDraw> out;
  int rc;
  while ((rc = sqlcipher().step(st.s)) == SQLITE_ROW) {
    Row row;
    if (auto bad = read_row(st.s, 0, lottery, row)) return bad_row(path_, std::move(*bad));
    out.push_back(row.stored());
  }
  if (rc != SQLITE_DONE) return db_error(h, path_, StorageAction::read);
  return out;
}

Result<std::vector<Draw>> HistoryStore::last(Lottery lottery, int count) const {
  auto stored = last_stored(lottery, count);
  if (!stored) return stored.error();
  std::vector<Draw> out;
  out.reserve(stored->size());
  for (StoredDraw& s : *stored) out.push_back(std::move(s.draw));
  return out;
}

Result<int> HistoryStore::size(Lottery lottery) const {
  Handle& h = *h_;
  Stmt st;
  if (!prepare(h, join("SELECT COUNT(*) FROM ", table_of(lottery), live(h)), st) ||
      sqlcipher().step(st.s) != SQLITE_ROW)
    return db_error(h, path_, StorageAction::read);
  return sqlcipher().column_int(st.s, 0);
}

Result<std::vector<StoredDraw>> HistoryStore::remove(Lottery lottery, long long first,
                                                     long long last) {
  if (read_only_) return *read_only_;
  Handle& h = *h_;
  if (auto unfit = unfit_for_writing(h, path_, {lottery})) return *unfit;
  start_writing(h);
  const std::string t = table_of(lottery);
  Stmt find, erase, mark;
  if (!prepare(h,
               join("SELECT issue, draw_date, number, origin FROM ", t,
                    " WHERE issue BETWEEN ?1 AND ?2 AND origin <> ",
                    std::to_string(kRemovedFromList), " ORDER BY issue"),
               find) ||
      !prepare(h, "DELETE FROM " + t + " WHERE issue = ?1", erase) ||
      !prepare(h,
               join("UPDATE ", t, " SET origin = ", std::to_string(kRemovedFromList),
                    " WHERE issue = ?1"),
               mark))
    return db_error(h, path_, StorageAction::read);
  if (!exec(h, "BEGIN IMMEDIATE")) return db_error(h, path_, StorageAction::write);
  auto fail = [&](StorageAction what) {
    Error e = db_error(h, path_, what);
    exec(h, "ROLLBACK");
    return e;
  };
  std::vector<StoredDraw> removed;
  sqlcipher().bind_int64(find.s, 1, first);
  sqlcipher().bind_int64(find.s, 2, last);
  h.arm();
  int rc;
  while ((rc = sqlcipher().step(find.s)) == SQLITE_ROW) {
    Row row;
    if (auto bad = read_row(find.s, 0, lottery, row)) {
      sqlcipher().reset(find.s);
      exec(h, "ROLLBACK");
      return bad_row(path_, std::move(*bad));
    }
    removed.push_back(row.stored());
  }
  if (rc != SQLITE_DONE) return fail(StorageAction::read);
  sqlcipher().reset(find.s);
  for (const StoredDraw& d : removed) {
    Stmt& st = d.origin == DrawOrigin::published ? mark : erase;
    sqlcipher().reset(st.s);
    sqlcipher().bind_int64(st.s, 1, d.draw.issue);
    if (run(h, st) != SQLITE_DONE) return fail(StorageAction::write);
  }
  if (!exec(h, "COMMIT")) return fail(StorageAction::write);
  return removed;
}

Result<Done> HistoryStore::put(Lottery lottery, std::span<const StoredDraw> draws) {
  if (read_only_) return *read_only_;
  for (const StoredDraw& s : draws)
    if (auto bad = out_of_range(lottery, s.draw)) return bad_row(path_, std::move(*bad));
  Handle& h = *h_;
  if (auto unfit = unfit_for_writing(h, path_, {lottery})) return *unfit;
  start_writing(h);
  Stmt st;
  if (!prepare(h,
               join("INSERT OR REPLACE INTO ", table_of(lottery),
                    " (issue, draw_date, number, origin) VALUES (?1, ?2, ?3, ?4)"),
               st))
    return db_error(h, path_, StorageAction::read);
  if (!exec(h, "BEGIN IMMEDIATE")) return db_error(h, path_, StorageAction::write);
  for (const StoredDraw& s : draws) {
    const Draw& d = s.draw;
    sqlcipher().reset(st.s);
    sqlcipher().bind_int64(st.s, 1, d.issue);
    sqlcipher().bind_text(st.s, 2, d.date.data(), int(d.date.size()), SQLITE_TRANSIENT);
    sqlcipher().bind_int(st.s, 3, d.number);
    sqlcipher().bind_int(st.s, 4, int(s.origin));
    if (run(h, st) != SQLITE_DONE) {
      Error e = db_error(h, path_, StorageAction::write);
      exec(h, "ROLLBACK");
      return e;
    }
  }
  if (!exec(h, "COMMIT")) {
    Error e = db_error(h, path_, StorageAction::write);
    exec(h, "ROLLBACK");
    return e;
  }
  return Done{};
}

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
