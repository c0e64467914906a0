// SQLCipher 3.4, opened on first use (common/sqlcipher_library.h). The key
// is passed through sqlcipher().key(), never spliced into SQL text.
#include "online/daily_file.h"

#include <cstdio>
#include <system_error>

#include "common/atomic_file.h"
#include "common/gbk.h"
#include "common/sqlcipher_library.h"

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

Result<Done> open_keyed(const std::filesystem::path& path, std::string_view password, int flags,
                        Db& db) {
  if (const std::string& missing = load_sqlcipher(); !missing.empty())
    return Error{ErrorCode::io, missing};
  if (sqlcipher().open_v2(path.string().c_str(), &db.handle, flags, nullptr) != SQLITE_OK)
    return Error{ErrorCode::io, "cannot open " + path.string()};
  const std::string key = key_bytes(password);
  if (sqlcipher().key(db.handle, key.data(), static_cast<int>(key.size())) != SQLITE_OK)
    return Error{ErrorCode::crypto, "cannot set the key"};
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
  if (password.empty()) return Error{ErrorCode::not_found, "no daily_file_password configured"};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return Error{ErrorCode::not_found, "no daily file at " + path.string()};
  Db db;
  if (auto s = open_keyed(path, password, SQLITE_OPEN_READONLY, db); !s.ok()) return s.error();
  // The first statement that touches the file tells whether the key fits.
  Stmt check;
  if (sqlcipher().prepare_v2(db.handle, "SELECT count(*) FROM sqlite_master", -1, &check.handle,
                             nullptr) != SQLITE_OK ||
      sqlcipher().step(check.handle) != SQLITE_ROW)
    return Error{ErrorCode::crypto, "the daily file does not open with this key"};
  Stmt select;
  const std::string sql = std::string("SELECT * FROM ") + kDailyTable + " LIMIT 1";
  if (sqlcipher().prepare_v2(db.handle, sql.c_str(), -1, &select.handle, nullptr) != SQLITE_OK)
    return Error{ErrorCode::input, "the daily file has no table daynews"};
  if (sqlcipher().step(select.handle) != SQLITE_ROW)
    return Error{ErrorCode::input, "the daily file holds no record"};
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
  if (password.empty()) return Error{ErrorCode::input, "no daily_file_password configured"};
  for (const auto& [name, value] : record) {
    bool known = false;
    for (const char* f : daily_field_names()) known = known || name == f;
    if (!known) return Error{ErrorCode::input, "unknown field '" + name + "'"};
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
      return Error{ErrorCode::io, "cannot create the table: " + why};
    }
    Stmt stmt;
    if (sqlcipher().prepare_v2(db.handle, insert.c_str(), -1, &stmt.handle, nullptr) != SQLITE_OK)
      return Error{ErrorCode::io, sqlcipher().errmsg(db.handle)};
    for (size_t i = 0; i < daily_field_names().size(); ++i) {
      const auto it = record.find(daily_field_names()[i]);
      const std::string& value = it == record.end() ? std::string() : it->second;
      sqlcipher().bind_text(stmt.handle, static_cast<int>(i + 1), value.data(),
                            static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    if (sqlcipher().step(stmt.handle) != SQLITE_DONE)
      return Error{ErrorCode::io, sqlcipher().errmsg(db.handle)};
    return Done{};
  });
}

}  // namespace numsieve::online
