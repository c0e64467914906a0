// Stores written by earlier versions of the program (history/tests/stores):
// each opens, is brought to the present schema in place, in one
// transaction, and keeps every row as it was.
#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "history/published_draws.h"
#include "history/store_schema.h"
#include "history/tests/temp_folder.h"

namespace numsieve::history {
namespace {

namespace fs = std::filesystem;

// The file's schema (sqlite_master's statements) and user_version, read
// with SQLite itself.
struct Schema {
  std::vector<std::string> statements;
  int version = -1;
};
Schema schema_of(sqlite3* db) {
  Schema s;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master ORDER BY rowid", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW)
    s.statements.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
  if (sqlite3_step(st) == SQLITE_ROW) s.version = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return s;
}
Schema schema_of(const fs::path& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.string().c_str(), &db);
  Schema s = schema_of(db);
  sqlite3_close(db);
  return s;
}

const std::vector<std::string> kPresent = {table_sql(Lottery::fc3d, kStoreVersion),
                                           table_sql(Lottery::pl3, kStoreVersion), bets_sql(),
                                           bet_numbers_sql(), recommendations_sql()};

// The draws of schema2.db (its README), as they read before and after.
const std::vector<StoredDraw> kFc3d = {{{2026001, "2026-01-01", 123}, DrawOrigin::imported},
                                       {{2026002, "2026-01-02", 456}, DrawOrigin::imported},
                                       {{2026003, "", 789}, DrawOrigin::imported},
                                       {{2026004, "2026-01-04", 0}, DrawOrigin::typed},
                                       {{2026005, "2026-01-05", 555}, DrawOrigin::published}};
const std::vector<StoredDraw> kPl3 = {{{2026001, "2026-01-01", 321}, DrawOrigin::imported},
                                      {{2026002, "", 654}, DrawOrigin::imported},
                                      {{2026003, "2026-01-03", 987}, DrawOrigin::published}};

fs::path copy_of(const testing::TempFolder& dir, const char* name) {
  const fs::path path = dir.path() / "history.db";
  fs::copy_file(fs::path(NUMSIEVE_HISTORY_STORES) / name, path);
  return path;
}

TEST(StoreVersions, AStoreOfTheSecondVersionKeepsEveryRow) {
  testing::TempFolder dir;
  const fs::path path = copy_of(dir, "schema2.db");
  ASSERT_EQ(schema_of(path).version, 2);
  {
    auto store = HistoryStore::open(path);
    ASSERT_TRUE(store.ok()) << store.error().message;
    EXPECT_FALSE((*store)->read_only());
    EXPECT_EQ(*(*store)->last_stored(Lottery::fc3d, -1), kFc3d);
    EXPECT_EQ(*(*store)->last_stored(Lottery::pl3, -1), kPl3);
    // The list's draw the player removed stays removed.
    const auto merged = merge_published_list(**store, Lottery::fc3d,
                                             "# numsieve draws 3d\n2026006 2026-01-06 606\n",
                                             list_rules("2026-01-10"));
    ASSERT_TRUE(merged.ok()) << merged.error().message;
    EXPECT_EQ(merged->merged.withdrawn, 1);
    EXPECT_EQ((*store)->last(Lottery::fc3d, 1)->back().issue, 2026005);
  }
  const Schema after = schema_of(path);
  EXPECT_EQ(after.version, kStoreVersion);
  EXPECT_EQ(after.statements, kPresent);  // as a new store is written
  auto again = HistoryStore::open(path);
  ASSERT_TRUE(again.ok()) << again.error().message;
  EXPECT_EQ(*(*again)->last_stored(Lottery::fc3d, -1), kFc3d);
}

// While another program holds the store, it is read as it is and stays at
// its version, every table alike; once free, it is migrated.
TEST(StoreVersions, AStoreHeldByAnotherProgramStaysAtItsVersion) {
  testing::TempFolder dir;
  const fs::path path = copy_of(dir, "schema2.db");
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path.string().c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    auto store = HistoryStore::open(path);
    ASSERT_TRUE(store.ok()) << store.error().message;
    ASSERT_TRUE((*store)->read_only());
    EXPECT_EQ(*(*store)->last_stored(Lottery::pl3, -1), kPl3);
  }
  const Schema held = schema_of(holder);
  EXPECT_EQ(held.version, 2);
  EXPECT_EQ(held.statements,
            (std::vector<std::string>{table_sql(Lottery::fc3d, 2), table_sql(Lottery::pl3, 2)}));
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  auto store = HistoryStore::open(path);
  ASSERT_TRUE(store.ok());
  EXPECT_FALSE((*store)->read_only());
  EXPECT_EQ(schema_of(path).statements, kPresent);
}

}  // namespace
}  // namespace numsieve::history
