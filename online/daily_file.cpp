// SQLCipher 3.4, opened on first use (common/sqlcipher_library.h). The key
// is passed through sqlcipher().key(), never spliced into SQL text.
#include "online/daily_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include "common/atomic_file.h"
#include "common/gbk.h"
#include "common/sqlcipher_library.h"
#include "common/storage_problem.h"
#include "common/utf8_path.h"
#include "online/daily_file_problem.h"
#include "online/size_limits.h"

namespace numsieve::online {

namespace {

// Closes the connection on every way out. Declared before the statements that use it, so that they
// are finalised first, as SQLite requires before a close.
struct Db {
  sqlite3* handle = nullptr;
  ~Db() {
    if (handle) sqlcipher().close(handle);
  }
};

struct Stmt {
  sqlite3_stmt* handle = nullptr;
  ~Stmt() {
    if (handle) sqlcipher().finalize(handle);
  }
};

// The key is the password's GBK bytes, or its bytes as given when the conversion yields nothing.
// Reading and writing both come through here, so a file written with a password opens with the
// same one.
std::string key_bytes(std::string_view password) {
  if (auto gbk = utf8_to_gbk(password)) return *gbk;
  return std::string(password);
}

// Doubles each quote inside the name, as SQL requires: a"b becomes "a""b".
std::string quoted_identifier(std::string_view name) {
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

Error problem(ErrorCode code, DailyFault fault, const std::filesystem::path& path,
              std::string english_reason = {}) {
  DailyFileProblem p;
  p.fault = fault;
  p.path = utf8_of(path);
  p.english_reason = std::move(english_reason);
  return daily_file_error(code, std::move(p));
}

// The key has to be set before any statement touches the file. Success here does not prove that
// the key fits; that shows only at the first read. The handle goes into the caller's Db, which
// closes it after a failure as well.
Result<Done> open_keyed(const std::filesystem::path& path, std::string_view password, int flags,
                        Db& db) {
  if (const std::string& missing = load_sqlcipher(); !missing.empty()) {
    DailyFileProblem p;
    p.fault = DailyFault::no_library;
    p.path = utf8_of(path);
    p.detail = missing;
    return daily_file_error(ErrorCode::io, std::move(p));
  }
  if (sqlcipher().open_v2(utf8_of(path).c_str(), &db.handle, flags, nullptr) != SQLITE_OK)
    return problem(ErrorCode::io, DailyFault::cannot_open, path);
  const std::string key = key_bytes(password);
  if (sqlcipher().key(db.handle, key.data(), static_cast<int>(key.size())) != SQLITE_OK)
    return problem(ErrorCode::crypto, DailyFault::cannot_set_key, path);
  return Done{};
}

}  // namespace

// The order of this list is also the column order of the files write_daily_file() creates.
const std::array<const char*, 12>& daily_field_names() {
  using namespace daily_fields;
  static const std::array<const char*, 12> names = {
      kRecommenders, kDownloads, kAnnouncement, kPl3Date, kPl3Banker, kPl3Base,
      kPl3Video,     kF3dDate,   kF3dBanker,    kF3dBase, kF3dVideo,  kLatestVersion};
  return names;
}

namespace {

// The clock and the stop flag a read runs under, seen by SQLite's progress
// handler every kProgressSteps virtual machine steps.
constexpr int kProgressSteps = 1000;

// Both flags latch: once set they stay set, so step_failure() can still tell afterwards why a
// statement was interrupted.
struct ReadWatch {
  std::chrono::steady_clock::time_point deadline;
  const std::atomic<bool>* stop = nullptr;
  bool over_budget = false;
  bool stopped = false;
  // True once the read has to end; checked between statements too.
  bool must_end() {
    // stop may be null, and then only the deadline ends the read.
    if (stop && stop->load()) stopped = true;
    if (std::chrono::steady_clock::now() > deadline) over_budget = true;
    return stopped || over_budget;
  }
};

// A nonzero return makes SQLite interrupt the running statement, whose step then fails.
int on_progress(void* watch) { return static_cast<ReadWatch*>(watch)->must_end() ? 1 : 0; }

std::string lower_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool is_field_name(std::string_view name) {
  for (const char* f : daily_field_names())
    if (name == f) return true;
  return false;
}

// The text is fetched before its size, because fetching may convert the value and so change the
// byte count. It is copied since the pointer lasts only until the next step. SQL NULL becomes an
// empty string.
std::string column_text(sqlite3_stmt* stmt, int i) {
  const auto* text = reinterpret_cast<const char*>(sqlcipher().column_text(stmt, i));
  const int size = sqlcipher().column_bytes(stmt, i);
  return text && size > 0 ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// The schema lists a virtual table with the type "table" as well, so only its CREATE statement
// tells the two apart.
DailyObject object_of(const std::string& type, const std::string& sql) {
  if (type == "view") return DailyObject::view;
  if (type == "trigger") return DailyObject::trigger;
  if (type == "index") return DailyObject::index;
  if (type == "table")
    return lower_ascii(sql).rfind("create virtual", 0) == 0 ? DailyObject::virtual_table
                                                            : DailyObject::table;
  return DailyObject::other;
}

// One step of `sql` that went wrong: the watch's verdict when it stopped the
// statement, else `fallback`.
Error step_failure(const ReadWatch& watch, const std::filesystem::path& path,
                   std::chrono::milliseconds budget, Error fallback) {
  // A stop request is named ahead of an exhausted budget when both are set. The fallback stands
  // only if the watch did not end the read.
  if (watch.stopped) return problem(ErrorCode::input, DailyFault::stopped, path);
  if (watch.over_budget) {
    DailyFileProblem p;
    p.fault = DailyFault::too_slow;
    p.path = utf8_of(path);
    p.limit = budget.count();
    return daily_file_error(ErrorCode::input, std::move(p));
  }
  return fallback;
}

Error foreign(const std::filesystem::path& path, DailyObject object, std::string name) {
  DailyFileProblem p;
  p.fault = DailyFault::foreign_layout;
  p.path = utf8_of(path);
  p.object = object;
  p.field = std::move(name);
  return daily_file_error(ErrorCode::input, std::move(p));
}

}  // namespace

Result<DailyRecord> read_daily_file(const std::filesystem::path& path, std::string_view password,
                                    const DailyReadLimits& limits) {
  // Without a configured key there is no daily file to speak of.
  if (password.empty()) return problem(ErrorCode::not_found, DailyFault::no_password, path);
  std::error_code ec;
  // The error_code overload keeps a file system error from throwing; such a path counts as
  // missing.
  if (!std::filesystem::is_regular_file(path, ec))
    return problem(ErrorCode::not_found, DailyFault::missing, path);
  if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kDailyFileMaxBytes) {
    DailyFileProblem p;
    p.fault = DailyFault::too_large;
    p.path = utf8_of(path);
    p.limit = kDailyFileMaxBytes;
    return daily_file_error(ErrorCode::input, std::move(p));
  }
  // The clock starts before the file is opened, so opening it uses up part of the budget. watch is
  // declared before db because the progress handler keeps a pointer to it while the connection
  // lives.
  ReadWatch watch{std::chrono::steady_clock::now() + limits.budget, limits.stop};
  // must_end() has just set one of the flags, so the empty Error is never what comes back.
  if (watch.must_end()) return step_failure(watch, path, limits.budget, Error{});
  Db db;
  if (auto s = open_keyed(path, password, SQLITE_OPEN_READONLY, db); !s.ok()) return s.error();
  // The handler runs only while SQLite executes a statement, hence the separate must_end() calls
  // between the stages below.
  sqlcipher().progress_handler(db.handle, kProgressSteps, &on_progress, &watch);
  const auto failed = [&](Error fallback) {
    return step_failure(watch, path, limits.budget, std::move(fallback));
  };

  // The whole schema first (the first statement that touches the file also
  // tells whether the key fits): one plain table daynews and nothing else.
  bool have_table = false;
  {
    Stmt schema;
    if (sqlcipher().prepare_v2(db.handle, "SELECT type, name, sql FROM sqlite_master", -1,
                               &schema.handle, nullptr) != SQLITE_OK)
      return failed(problem(ErrorCode::crypto, DailyFault::wrong_key, path));
    for (;;) {
      const int rc = sqlcipher().step(schema.handle);
      if (rc == SQLITE_DONE) break;
      // With a key that does not fit, the pages decrypt to nonsense and SQLite fails here, unless
      // the watch interrupted the step.
      if (rc != SQLITE_ROW) return failed(problem(ErrorCode::crypto, DailyFault::wrong_key, path));
      const std::string type = column_text(schema.handle, 0);
      const std::string name = column_text(schema.handle, 1);
      const DailyObject object = object_of(type, column_text(schema.handle, 2));
      // Only the first plain table of the expected name passes. An index, view or trigger, or any
      // further table, ends the read as a foreign layout.
      if (object == DailyObject::table && name == kDailyTable && !have_table) {
        have_table = true;
        continue;
      }
      return foreign(path, object, name);
    }
  }
  // A database with an empty schema gets this far without a table.
  if (!have_table) return problem(ErrorCode::input, DailyFault::no_table, path);
  if (watch.must_end()) return failed(Error{});

  // Its columns: each one of the twelve, declared TEXT, none twice.
  std::vector<std::string> columns;
  {
    Stmt info;
    const std::string sql = std::string("PRAGMA table_info(") + kDailyTable + ")";
    if (sqlcipher().prepare_v2(db.handle, sql.c_str(), -1, &info.handle, nullptr) != SQLITE_OK)
      return failed(problem(ErrorCode::input, DailyFault::no_table, path));
    for (;;) {
      const int rc = sqlcipher().step(info.handle);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) return failed(problem(ErrorCode::input, DailyFault::no_table, path));
      // In a table_info row, column 1 is the name and column 2 the declared type. The type is
      // compared in any case, the name exactly.
      const std::string name = column_text(info.handle, 1);
      const std::string type = lower_ascii(column_text(info.handle, 2));
      bool twice = false;
      // Refusing repeats along with unknown names keeps the list to twelve entries at most.
      for (const auto& c : columns) twice = twice || c == name;
      if (!is_field_name(name) || type != "text" || twice)
        return foreign(path, DailyObject::column, name);
      columns.push_back(name);
    }
  }
  if (columns.empty()) return problem(ErrorCode::input, DailyFault::no_table, path);
  if (watch.must_end()) return failed(Error{});

  // The first record, by the columns' names.
  std::string sql = "SELECT ";
  // Selects just the columns found, so a file with fewer than the twelve is still read and the
  // absent fields are simply not in the record. The columns a and b would give SELECT "a", "b".
  for (size_t i = 0; i < columns.size(); ++i)
    sql += (i ? ", " : "") + quoted_identifier(columns[i]);
  sql += std::string(" FROM ") + kDailyTable + " LIMIT 1";
  Stmt select;
  if (sqlcipher().prepare_v2(db.handle, sql.c_str(), -1, &select.handle, nullptr) != SQLITE_OK)
    return failed(problem(ErrorCode::input, DailyFault::no_table, path));
  // An empty table ends in SQLITE_DONE rather than SQLITE_ROW and is reported as no_record.
  if (sqlcipher().step(select.handle) != SQLITE_ROW)
    return failed(problem(ErrorCode::input, DailyFault::no_record, path));
  DailyRecord record;
  // Result column i is columns[i], because the SELECT was built from the same list in the same
  // order.
  for (size_t i = 0; i < columns.size(); ++i)
    record.emplace(columns[i], column_text(select.handle, static_cast<int>(i)));
  return record;
}

// True only for faults that lie in the file itself: its size, its layout or the time it takes to
// read. A wrong key, a missing library or a stopped read says nothing against the content. The
// switch names each fault without a default, so a compiler can warn when a new one is added.
bool refused_as_foreign(const Error& error) {
  const DailyFileProblem* p = error.problem_as<DailyFileProblem>();
  if (!p) return false;
  switch (p->fault) {
    case DailyFault::too_large:
    case DailyFault::foreign_layout:
    case DailyFault::too_slow: return true;
    case DailyFault::no_password:
    case DailyFault::missing:
    case DailyFault::no_library:
    case DailyFault::cannot_open:
    case DailyFault::cannot_set_key:
    case DailyFault::wrong_key:
    case DailyFault::no_table:
    case DailyFault::no_record:
    case DailyFault::unknown_field:
    case DailyFault::cannot_create_table:
    case DailyFault::cannot_store:
    case DailyFault::stopped: return false;
  }
  return false;
}

// Renames the file within its own directory. For 2026, 1, 21 the suffix is ".refused-20260121",
// and if that name is taken "-2" to "-100" are tried after it.
Result<std::filesystem::path> set_aside_refused_file(const std::filesystem::path& path, int year,
                                                     int month, int day) {
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d", year, month, day);
  const std::string base = utf8_of(path) + ".refused-" + stamp;
  for (int n = 1; n <= 100; ++n) {
    const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
    // Never over another file: a name that is taken is passed by.
    const int err = rename_without_replacing(path, path_from_utf8(target));
    if (err == 0) return path_from_utf8(target);
    // Only a taken name is worth another try; any other error would meet the next name too.
    if (err != EEXIST) return storage_error(StorageAction::write, utf8_of(path), err);
  }
  return storage_error(StorageAction::write, utf8_of(path), EEXIST);
}

Result<Done> write_daily_file(const std::filesystem::path& path, std::string_view password,
                              const DailyRecord& record) {
  if (password.empty()) return problem(ErrorCode::input, DailyFault::no_password, path);
  // Unknown names are refused before anything is created; the INSERT below looks values up by
  // known name and would drop them silently.
  for (const auto& [name, value] : record) {
    bool known = false;
    for (const char* f : daily_field_names()) known = known || name == f;
    if (!known) {
      DailyFileProblem p;
      p.fault = DailyFault::unknown_field;
      p.path = utf8_of(path);
      p.field = name;
      return daily_file_error(ErrorCode::input, std::move(p));
    }
  }
  // Built in a temporary beside `path` and renamed over it once complete:
  // whatever goes wrong, the old file stays and no half-written one is left.
  return replace_file_with(path, [&](const std::filesystem::path& temp) -> Result<Done> {
    // Closed when the lambda returns, so the database is complete and no longer open by the time
    // the temporary takes the place of the old file.
    Db db;
    if (auto s = open_keyed(temp, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db);
        !s.ok())
      return s;
    std::string create = std::string("CREATE TABLE ") + kDailyTable + " (";
    std::string insert = std::string("INSERT INTO ") + kDailyTable + " VALUES (";
    // The INSERT names no columns, so both statements and the binding loop below must follow the
    // same list order. Three fields would give "?, ?, ?".
    for (size_t i = 0; i < daily_field_names().size(); ++i) {
      create += (i ? ", " : "") + quoted_identifier(daily_field_names()[i]) + " TEXT";
      insert += i ? ", ?" : "?";
    }
    create += ")";
    insert += ")";
    char* err = nullptr;
    if (sqlcipher().exec(db.handle, create.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      // SQLite allocated the message, so it is copied before being freed. It can be null, which
      // reads as "?" here.
      const std::string why = err ? err : "?";
      sqlcipher().free(err);
      return problem(ErrorCode::io, DailyFault::cannot_create_table, path, why);
    }
    Stmt stmt;
    if (sqlcipher().prepare_v2(db.handle, insert.c_str(), -1, &stmt.handle, nullptr) != SQLITE_OK)
      return problem(ErrorCode::io, DailyFault::cannot_store, path, sqlcipher().errmsg(db.handle));
    // SQL parameters count from 1, hence i + 1. A field absent from the record is stored as empty
    // text, not as NULL.
    for (size_t i = 0; i < daily_field_names().size(); ++i) {
      const auto it = record.find(daily_field_names()[i]);
      const std::string& value = it == record.end() ? std::string() : it->second;
      // SQLITE_TRANSIENT makes SQLite take its own copy at once, which is needed because value
      // ends with this iteration while the statement runs after the loop.
      sqlcipher().bind_text(stmt.handle, static_cast<int>(i + 1), value.data(),
                            static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    // No transaction is open, so the INSERT commits by itself and SQLITE_DONE means that the row
    // has been committed.
    if (sqlcipher().step(stmt.handle) != SQLITE_DONE)
      return problem(ErrorCode::io, DailyFault::cannot_store, path, sqlcipher().errmsg(db.handle));
    return Done{};
  });
}

}  // namespace numsieve::online
