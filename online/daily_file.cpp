// SQLCipher 3.4, opened on first use (common/sqlcipher_library.h). The key
// is passed through sqlcipher().key(), never spliced into SQL text.
#include "online/daily_file.h"

#include <cstdio>
#include <system_error>

#include "common/atomic_file.h"
#include "common/gbk.h"
#include "common/sqlcipher_library.h"
#include "online/daily_file_problem.h"

namespace numsieve::online {

namespace {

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

std::string key_bytes(std::string_view password) {
  if (auto gbk = utf8_to_gbk(password)) return *gbk;
  return std::string(password);
}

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
  p.path = path.string();
  p.english_reason = std::move(english_reason);
  return daily_file_error(code, std::move(p));
}

Result<Done> open_keyed(const std::filesystem::path& path, std::string_view password, int flags,
                        Db& db) {
  if (const std::string& missing = load_sqlcipher(); !missing.empty()) {
    DailyFileProblem p;
    p.fault = DailyFault::no_library;
    p.path = path.string();
    p.detail = missing;
    return daily_file_error(ErrorCode::io, std::move(p));
  }
  if (sqlcipher().open_v2(path.c_str(), &db.handle, flags, nullptr) != SQLITE_OK)
    return problem(ErrorCode::io, DailyFault::cannot_open, path);
  const std::string key = key_bytes(password);
  if (sqlcipher().key(db.handle, key.data(), static_cast<int>(key.size())) != SQLITE_OK)
    return problem(ErrorCode::crypto, DailyFault::cannot_set_key, path);
  return Done{};
}

}  // namespace

const std::array<const char*, 12>& daily_field_names() {
  using namespace daily_fields;
  static const std::array<const char*, 12> names = {
      kRecommenders, kDownloads, kAnnouncement, kPl3Date, kPl3Banker, kPl3Base,
      kPl3Video,     kF3dDate,   kF3dBanker,    kF3dBase, kF3dVideo,  kLatestVersion};
  return names;
}

Result<DailyRecord> read_daily_file(const std::filesystem::path& path, std::string_view password) {
  // Without a configured key there is no daily file to speak of.
  if (password.empty()) return problem(ErrorCode::not_found, DailyFault::no_password, path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return problem(ErrorCode::not_found, DailyFault::missing, path);
  Db db;
  if (auto s = open_keyed(path, password, SQLITE_OPEN_READONLY, db); !s.ok()) return s.error();
  // The first statement that touches the file tells whether the key fits.
  Stmt check;
  if (sqlcipher().prepare_v2(db.handle, "SELECT count(*) FROM sqlite_master", -1, &check.handle,
                             nullptr) != SQLITE_OK ||
      sqlcipher().step(check.handle) != SQLITE_ROW)
    return problem(ErrorCode::crypto, DailyFault::wrong_key, path);
  Stmt select;
  const std::string sql = std::string("SELECT * FROM ") + kDailyTable + " LIMIT 1";
  if (sqlcipher().prepare_v2(db.handle, sql.c_str(), -1, &select.handle, nullptr) != SQLITE_OK)
    return problem(ErrorCode::input, DailyFault::no_table, path);
  if (sqlcipher().step(select.handle) != SQLITE_ROW)
    return problem(ErrorCode::input, DailyFault::no_record, path);
  DailyRecord record;
  const int columns = sqlcipher().column_count(select.handle);
  for (int i = 0; i < columns; ++i) {
    const char* name = sqlcipher().column_name(select.handle, i);
    const auto* text = reinterpret_cast<const char*>(sqlcipher().column_text(select.handle, i));
    const int size = sqlcipher().column_bytes(select.handle, i);
    if (name)
      record.emplace(name, text ? std::string(text, static_cast<size_t>(size)) : std::string());
  }
  return record;
}

Result<Done> write_daily_file(const std::filesystem::path& path, std::string_view password,
                              const DailyRecord& record) {
  if (password.empty()) return problem(ErrorCode::input, DailyFault::no_password, path);
  for (const auto& [name, value] : record) {
    bool known = false;
    for (const char* f : daily_field_names()) known = known || name == f;
    if (!known) {
      DailyFileProblem p;
      p.fault = DailyFault::unknown_field;
      p.path = path.string();
      p.field = name;
      return daily_file_error(ErrorCode::input, std::move(p));
    }
  }
  // Built in a temporary beside `path` and renamed over it once complete:
  // whatever goes wrong, the old file stays and no half-written one is left.
  return replace_file_with(path, [&](const std::filesystem::path& temp) -> Result<Done> {
    Db db;
    if (auto s = open_keyed(temp, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db);
        !s.ok())
      return s;
    std::string create = std::string("CREATE TABLE ") + kDailyTable + " (";
    std::string insert = std::string("INSERT INTO ") + kDailyTable + " VALUES (";
    for (size_t i = 0; i < daily_field_names().size(); ++i) {
      create += (i ? ", " : "") + quoted_identifier(daily_field_names()[i]) + " TEXT";
      insert += i ? ", ?" : "?";
    }
    create += ")";
    insert += ")";
    char* err = nullptr;
    if (sqlcipher().exec(db.handle, create.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      const std::string why = err ? err : "?";
      sqlcipher().free(err);
      return problem(ErrorCode::io, DailyFault::cannot_create_table, path, why);
    }
    Stmt stmt;
    if (sqlcipher().prepare_v2(db.handle, insert.c_str(), -1, &stmt.handle, nullptr) != SQLITE_OK)
      return problem(ErrorCode::io, DailyFault::cannot_store, path, sqlcipher().errmsg(db.handle));
    for (size_t i = 0; i < daily_field_names().size(); ++i) {
      const auto it = record.find(daily_field_names()[i]);
      const std::string& value = it == record.end() ? std::string() : it->second;
      sqlcipher().bind_text(stmt.handle, static_cast<int>(i + 1), value.data(),
                            static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    if (sqlcipher().step(stmt.handle) != SQLITE_DONE)
      return problem(ErrorCode::io, DailyFault::cannot_store, path, sqlcipher().errmsg(db.handle));
    return Done{};
  });
}

}  // namespace numsieve::online
