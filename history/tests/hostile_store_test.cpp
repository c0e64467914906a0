// Files that are not the program's own store, handed to it as one: each is
// refused at once with words that name what is wrong, and the file (and its
// folder) is exactly as it was afterwards. Also the store written before
// draws kept their origin, opened and migrated in place.
#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "history/history_store.h"
#include "history/published_draws.h"
#include "history/store_schema.h"
#include "history/tests/temp_folder.h"

namespace numsieve::history {
namespace {

namespace fs = std::filesystem;

// Builds real database files in a temporary folder, opens them through HistoryStore and checks
// what comes back and what is left on disk. A HostileCase carries SQL that make_store runs on a
// good store; the parameterised test then expects a typed fault and exact English and Chinese
// words, and compares snapshots from bytes_of and names_in. The later tests cover the time budget,
// device paths and the migration of a copied first-version store, whose schema is read back with
// plain SQLite. Stores whose file is examined afterwards live in inner blocks, so they are closed
// by then.
std::string bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A set makes the comparison independent of the order in which the folder is listed. A journal or
// other side file left next to the database shows up as an extra name.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// A store as the program writes it (version 2, one draw of each lottery),
// then `sql` run on it with SQLite itself: how someone makes a hostile file.
void make_store(const fs::path& path, const std::string& sql) {
  // SQLite is used directly because the store's own interface would not write such contents. The
  // function returns void because the ASSERT macros need that.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
  // table_sql gives a statement without its closing semicolon, so one is added after each. Both
  // rows are valid, which leaves the SQL of the case as the sole reason for a refusal.
  const std::string base = table_sql(Lottery::fc3d, 2) + ";" + table_sql(Lottery::pl3, 2) +
                           ";PRAGMA user_version = 2;"
                           "INSERT INTO draws_3d VALUES (2026001, '2026-01-01', 123, 1);"
                           "INSERT INTO draws_pl3 VALUES (2026001, '2026-01-01', 321, 1);";
  char* why = nullptr;
  // EXPECT rather than ASSERT, so that a failing statement still reaches the free and the close
  // below. sqlite3_exec stops at the first error, and the rest of the case's SQL would then not
  // have run.
  EXPECT_EQ(sqlite3_exec(db, (base + sql).c_str(), nullptr, nullptr, &why), SQLITE_OK)
      << (why ? why : "");
  // SQLite allocated the text, so SQLite must free it; after a success the pointer is null and
  // this does nothing.
  sqlite3_free(why);
  sqlite3_close(db);
}

// One bad file and the refusal it must get. The name becomes part of the test's name, so it has to
// be unique and made of letters and digits. Both messages are compared whole, not searched for a
// fragment.
struct HostileCase {
  std::string name;
  // It runs after the base statements and can undo them: one case sets user_version back to 0.
  std::string sql;  // run on a store of the program's own
  StoreFault fault;
  std::string english;  // "DIR" stands for the test's folder
  std::string chinese;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostileCase; without it a failure would print the struct as raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileStores : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileStores, AreRefusedWithTheirWordsAndLeftAsTheyWere) {
  const HostileCase& c = GetParam();
  testing::TempFolder dir;
  const fs::path path = dir.path() / "h.db";
  make_store(path, c.sql);
  // Taken after make_store has closed its connection, so the snapshot holds everything the case
  // wrote.
  const std::string before = bytes_of(path);
  const auto files_before = names_in(dir.path());

  // Declared outside the block because the store and its results end there. Closing the store
  // before the comparison means that a write made on closing would be caught too.
  Error error;
  {
    // A wrong schema may be refused by the opening itself, a bad row by the first read; both roads
    // end in the same checks. The count of -1 asks for all draws, so the bad row cannot be missed
    // by reading too few.
    auto store = HistoryStore::open(path);
    if (store) {
      // The schema is the program's: the draws are read, and refused there.
      auto draws = (*store)->last(Lottery::fc3d, -1);
      // ASSERT, since there is an error to take only when the read has failed.
      ASSERT_FALSE(draws.ok()) << c.name << " was read";
      error = draws.error();
      // A merge finds the same row before it writes anything.
      const std::vector<Draw> more = {{2026999, "", 1}};
      // The added draw is valid and its issue is not in the store, so nothing but the bad row
      // already there can make the merge fail.
      EXPECT_FALSE((*store)->merge(Lottery::fc3d, more).ok());
    } else {
      error = store.error();
    }
  }
  // Null when the error carries another kind of problem, hence the ASSERT before the fault is
  // read.
  const StoreProblem* p = error.problem_as<StoreProblem>();
  ASSERT_NE(p, nullptr) << error.message;
  EXPECT_EQ(p->fault, c.fault) << error.message;
  EXPECT_EQ(error.code, ErrorCode::input);
  EXPECT_EQ(error.message, testing::with_dir(c.english, dir.path()));
  EXPECT_EQ(error.chinese(), testing::with_dir(c.chinese, dir.path()));
  // Text from the file is quoted in the messages and must not bring raw control characters with
  // it. The cast matters: where char is signed, the bytes of Chinese UTF-8 text are negative and
  // would count as below 0x20.
  for (const char ch : error.message + error.chinese())
    EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) << error.message;
  // The comparison is made inside EXPECT_TRUE so that a failure does not print two whole binary
  // files.
  EXPECT_TRUE(bytes_of(path) == before) << "the file was changed";
  EXPECT_EQ(names_in(dir.path()), files_before);
}

// The parenthesis stays open: each case adds its reason and the closing one.
const std::string kNotOurs = "DIR/h.db: not a history database of this program (";
const std::string kNotOursChinese = "“DIR/h.db”不是本程序的开奖记录文件（";
// Starts with the parenthesis that closes kNotOursChinese, so the Chinese reasons in the cases do
// not bring their own.
const std::string kLeft = "），程序没有读取也没有改动它。";

// The view recurses without end, so it must be refused by its kind and not by reading it. Where a
// case both drops a table and adds a foreign object, the object is what the words name.
// MissingColumn puts a version 1 table into a file marked version 2. The two bad numbers need
// ignore_check_constraints to get past the table's own check; the bad issue, dates and origin are
// inserted without it, so reading has to catch them. char(27) and char(10) must appear as the
// visible text \x1B and \x0A.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileStores,
    ::testing::Values(
        HostileCase{"EndlessView",
                    "DROP TABLE draws_3d; CREATE VIEW draws_3d AS WITH RECURSIVE "
                    "c(issue, draw_date, number, origin) AS (SELECT 1, '', 0, 1 UNION ALL "
                    "SELECT issue + 1, '', 0, 1 FROM c) SELECT * FROM c;",
                    StoreFault::unexpected_schema,
                    kNotOurs + "it holds the view \"draws_3d\", which this program never makes)",
                    kNotOursChinese + "其中有视图“draws_3d”，本程序从不建立它" + kLeft},
        HostileCase{"Trigger",
                    "CREATE TRIGGER wipe AFTER INSERT ON draws_3d BEGIN DELETE FROM draws_pl3; "
                    "END;",
                    StoreFault::unexpected_schema,
                    kNotOurs + "it holds the trigger \"wipe\", which this program never makes)",
                    kNotOursChinese + "其中有触发器“wipe”，本程序从不建立它" + kLeft},
        HostileCase{
            "VirtualTable",
            "DROP TABLE draws_pl3; CREATE VIRTUAL TABLE draws_pl3 USING "
            "fts4(issue, draw_date, number, origin);",
            StoreFault::unexpected_schema,
            kNotOurs + "it holds the virtual table \"draws_pl3\", which this program never makes)",
            kNotOursChinese + "其中有虚拟表“draws_pl3”，本程序从不建立它" + kLeft},
        HostileCase{"Index", "CREATE INDEX by_number ON draws_3d (number);",
                    StoreFault::unexpected_schema,
                    kNotOurs + "it holds the index \"by_number\", which this program never makes)",
                    kNotOursChinese + "其中有索引“by_number”，本程序从不建立它" + kLeft},
        HostileCase{"AnotherTable", "CREATE TABLE notes (x);", StoreFault::unexpected_schema,
                    kNotOurs + "it holds the table \"notes\", which this program never makes)",
                    kNotOursChinese + "其中有表“notes”，本程序从不建立它" + kLeft},
        HostileCase{
            "ExtraColumn", "ALTER TABLE draws_3d ADD COLUMN note TEXT;",
            StoreFault::unexpected_schema,
            kNotOurs + "the table \"draws_3d\" has a column \"note\" this program does not write)",
            kNotOursChinese + "表“draws_3d”多出一列“note”" + kLeft},
        HostileCase{"MissingColumn", "DROP TABLE draws_pl3; " + table_sql(Lottery::pl3, 1) + ";",
                    StoreFault::unexpected_schema,
                    kNotOurs + "the table \"draws_pl3\" lacks the column \"origin\")",
                    kNotOursChinese + "表“draws_pl3”缺少一列“origin”" + kLeft},
        HostileCase{
            "OtherDefinition",
            "DROP TABLE draws_pl3; CREATE TABLE draws_pl3 (issue INTEGER PRIMARY KEY, "
            "draw_date TEXT, number TEXT, origin INTEGER);",
            StoreFault::unexpected_schema,
            kNotOurs + "the table \"draws_pl3\" is defined otherwise than this program does)",
            kNotOursChinese + "表“draws_pl3”的定义与本程序写的不同" + kLeft},
        HostileCase{"MissingTable", "DROP TABLE draws_pl3;", StoreFault::unexpected_schema,
                    kNotOurs + "the table \"draws_pl3\" is missing)",
                    kNotOursChinese + "缺少表“draws_pl3”" + kLeft},
        HostileCase{"AnotherProgramsDatabase",
                    "DROP TABLE draws_3d; DROP TABLE draws_pl3; PRAGMA user_version = 0; "
                    "CREATE TABLE contacts (name);",
                    StoreFault::unexpected_schema,
                    kNotOurs + "it holds the table \"contacts\", which this program never makes)",
                    kNotOursChinese + "其中有表“contacts”，本程序从不建立它" + kLeft},
        HostileCase{"NumberPast999",
                    "PRAGMA ignore_check_constraints = ON; "
                    "INSERT INTO draws_3d VALUES (2026002, '', 5000, 1);",
                    StoreFault::bad_row,
                    "DIR/h.db: a stored draw of 3d is out of range (issue 2026002: number "
                    "\"5000\")",
                    "开奖记录“DIR/h.db”中有一期福彩3D超出范围（第 2026002 期的开奖号“5000”不是 "
                    "000 到 999 之间的号码），程序没有改动它。"},
        HostileCase{"NegativeIssue", "INSERT INTO draws_3d VALUES (-1, '', 7, 1);",
                    StoreFault::bad_row,
                    "DIR/h.db: a stored draw of 3d is out of range (issue \"-1\")",
                    "开奖记录“DIR/h.db”中有一期福彩3D超出范围（期号“-1”不是正整数），"
                    "程序没有改动它。"},
        HostileCase{"NumberThatIsText",
                    "PRAGMA ignore_check_constraints = ON; "
                    "INSERT INTO draws_3d VALUES (2026002, '', 'abc', 1);",
                    StoreFault::bad_row,
                    "DIR/h.db: a stored draw of 3d is out of range (issue 2026002: number "
                    "\"abc\")",
                    "开奖记录“DIR/h.db”中有一期福彩3D超出范围（第 2026002 期的开奖号“abc”不是 "
                    "000 到 999 之间的号码），程序没有改动它。"},
        HostileCase{"ControlCharactersInADate",
                    "INSERT INTO draws_3d VALUES (2026002, '2026-01-02' || char(27) || '[2J' || "
                    "char(10), 456, 1);",
                    StoreFault::bad_row,
                    "DIR/h.db: a stored draw of 3d is out of range (issue 2026002: date "
                    "\"2026-01-02\\x1B[2J\\x0A\")",
                    "开奖记录“DIR/h.db”中有一期福彩3D超出范围（第 2026002 期的日期“2026-01-02\\x1B["
                    "2J\\x0A”不是“年-月-日”形式的日期），程序没有改动它。"},
        HostileCase{"DateThatIsNoDay", "INSERT INTO draws_3d VALUES (2026002, '2026-02-30', 4, 1);",
                    StoreFault::bad_row,
                    "DIR/h.db: a stored draw of 3d is out of range (issue 2026002: date "
                    "\"2026-02-30\")",
                    "开奖记录“DIR/h.db”中有一期福彩3D超出范围（第 2026002 期的日期“2026-02-30”不是"
                    "“年-月-日”形式的日期），程序没有改动它。"},
        HostileCase{"UnknownOrigin", "INSERT INTO draws_3d VALUES (2026002, '', 4, 9);",
                    StoreFault::bad_row,
                    "DIR/h.db: a stored draw of 3d is out of range (issue 2026002: origin \"9\")",
                    "开奖记录“DIR/h.db”中有一期福彩3D超出范围（第 2026002 期的来源“9”无法识别），"
                    "程序没有改动它。"}),
    [](const auto& row) { return row.param.name; });

// Every statement runs under the budget: with none at all, the first that
// does any work is stopped, the words say so, and the file is unchanged.
TEST(StoreBudget, AStatementPastItsBudgetIsStopped) {
  testing::TempFolder dir;
  const fs::path path = dir.path() / "h.db";
  {
    std::vector<Draw> draws;
    // Gives issues 2020000 to 2022999 with numbers that wrap at 1000, so i = 2999 becomes number
    // 999 and all rows are in range.
    for (int i = 0; i < 3000; ++i) draws.push_back({2020000 + i, "", i % 1000});
    // Filled under the default options; the zero budget applies to the second opening alone.
    auto store = HistoryStore::open(path);
    ASSERT_TRUE(store.ok());
    ASSERT_TRUE((*store)->merge(Lottery::fc3d, draws).ok());
  }
  const std::string before = bytes_of(path);
  Error error;
  {
    // Which statement is stopped first is left open: it may be one run while opening or the read
    // of the draws, and both must give the same error.
    auto store = HistoryStore::open(path, StoreOptions{std::chrono::milliseconds(0)});
    if (store) {
      auto draws = (*store)->last(Lottery::fc3d, -1);
      ASSERT_FALSE(draws.ok());
      error = draws.error();
    } else {
      error = store.error();
    }
  }
  const StoreProblem* p = error.problem_as<StoreProblem>();
  ASSERT_NE(p, nullptr) << error.message;
  EXPECT_EQ(p->fault, StoreFault::too_slow) << error.message;
  // The limit is given in milliseconds but worded in seconds, so 0 ms reads as 0 s.
  EXPECT_EQ(error.message, "cannot read " + path.string() +
                               ": a statement ran longer than 0 s and was stopped (the file was "
                               "left as it is)");
  EXPECT_EQ(error.chinese(),
            "读取开奖记录“" + path.string() + "”超过 0 秒仍未完成，已经停下，程序没有改动它。");
  EXPECT_TRUE(bytes_of(path) == before) << "the file was changed";
}

// Paths that name no regular file are refused before SQLite opens them:
// nothing is made beside a device.
TEST(StorePaths, ADeviceIsRefusedAndNothingIsMadeBesideIt) {
  // The names come from the platform helper, because devices are called differently on each
  // system.
  for (const std::string& name : test_platform::device_names()) {
    auto store = HistoryStore::open(name);
    ASSERT_FALSE(store.ok()) << name;
    EXPECT_EQ(store.error().message, name + " is not a regular file");
    EXPECT_EQ(
        store.error().chinese(),
        "无法打开文件“" + name + "”：这不是普通文件（而是文件夹、设备或管道），程序不读取它。");
    // SQLite names its side files by adding these endings to the database path, so finding one
    // would show that it had gone to work on the device.
    EXPECT_FALSE(fs::exists(name + "-journal"));
    EXPECT_FALSE(fs::exists(name + "-wal"));
  }
}

// The store the program wrote before draws kept their origin: it opens,
// is brought to the new schema in place without losing a draw, and its
// draws count as the player's (no list re-dates or replaces them).
TEST(StoreMigration, AStoreOfTheFirstVersionKeepsEveryDraw) {
  testing::TempFolder dir;
  const fs::path path = dir.path() / "history.db";
  // A copy, because migration rewrites the file in place and the stored sample must stay at
  // version 1 for the next run.
  fs::copy_file(fs::path(NUMSIEVE_HISTORY_STORES) / "schema1.db", path);
  {
    auto store = HistoryStore::open(path);
    ASSERT_TRUE(store.ok()) << store.error().message;
    // Holds a reason when the store could be opened for reading only; empty here means the
    // migration was able to write.
    EXPECT_FALSE((*store)->read_only());
    const auto fc3d = (*store)->last_stored(Lottery::fc3d, -1);
    ASSERT_TRUE(fc3d.ok()) << fc3d.error().message;
    // Version 1 has no origin column, so imported is filled in by the program. The row without a
    // date keeps its empty date, and number 0 is the draw 000.
    EXPECT_EQ(*fc3d, (std::vector<StoredDraw>{{{2026001, "2026-01-01", 123}, DrawOrigin::imported},
                                              {{2026002, "2026-01-02", 456}, DrawOrigin::imported},
                                              {{2026003, "", 789}, DrawOrigin::imported},
                                              {{2026004, "2026-01-04", 0}, DrawOrigin::imported}}));
    EXPECT_EQ(*(*store)->last(Lottery::pl3, -1),
              (std::vector<Draw>{{2026001, "2026-01-01", 321}, {2026002, "", 654}}));
    // The list gives 111 and a date for issue 2026003, which the store holds as 789 without a
    // date. The imported draw wins: the difference is counted as a conflict, and neither number
    // nor date is taken over.
    const auto merged = merge_published_list(**store, Lottery::fc3d,
                                             "# numsieve draws 3d\n2026003 2026-01-03 111\n",
                                             list_rules("2026-01-10"));
    ASSERT_TRUE(merged.ok()) << merged.error().message;
    EXPECT_EQ(merged->merged.conflicts.size(), 1u);
    // The two newest draws come oldest first, 2026003 and then 2026004, so the front one is the
    // disputed issue.
    EXPECT_EQ((*store)->last(Lottery::fc3d, 2)->front(), (Draw{2026003, "", 789}));
  }
  // The store is closed by now, and a plain connection shows what is really in the file.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master ORDER BY rowid", -1, &st, nullptr),
      SQLITE_OK);
  std::vector<std::string> schema;
  // The text belongs to SQLite and lasts only until the next step, so it is copied into the
  // vector. Ordering by rowid makes the sequence of tables part of the later comparison.
  while (sqlite3_step(st) == SQLITE_ROW)
    schema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  // Needed before st is used again, and because sqlite3_close refuses to close a connection with
  // open statements.
  sqlite3_finalize(st);
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), kStoreVersion);
  sqlite3_finalize(st);
  sqlite3_close(db);
  // The migrated tables read exactly as new ones are written.
  EXPECT_EQ(schema, (std::vector<std::string>{table_sql(Lottery::fc3d, kStoreVersion),
                                              table_sql(Lottery::pl3, kStoreVersion), bets_sql(),
                                              bet_numbers_sql(), recommendations_sql()}));
  // A second opening must accept the schema that the migration has just written.
  EXPECT_TRUE(HistoryStore::open(path).ok());
}

// The step from the first version is one transaction: a store another
// program holds is read as it is and stays at the first version, every
// table alike; once free, it is migrated.
TEST(StoreMigration, AStoreHeldByAnotherProgramIsReadAndLeftAtItsVersion) {
  testing::TempFolder dir;
  const fs::path path = dir.path() / "history.db";
  fs::copy_file(fs::path(NUMSIEVE_HISTORY_STORES) / "schema1.db", path);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path.string().c_str(), &holder), SQLITE_OK);
  // IMMEDIATE takes the write lock at once, without waiting for a first write. Other connections
  // can still read but cannot begin to write, even from the same process.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    auto store = HistoryStore::open(path);
    ASSERT_TRUE(store.ok()) << store.error().message;
    // ASSERT, since the next line reads the reason through it.
    ASSERT_TRUE((*store)->read_only());
    EXPECT_EQ((*store)->read_only()->os_error, EBUSY);
    EXPECT_EQ((*store)->last(Lottery::fc3d, -1)->size(), 4u);
    // The table still lacks the origin column, so the origin must be supplied while reading.
    EXPECT_EQ((*store)->last_stored(Lottery::pl3, 1)->at(0).origin, DrawOrigin::imported);
  }
  // Asked through the holder's own connection, which still has its transaction open. Any table
  // already changed or added by a partial migration would show in this list.
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(holder, "SELECT sql FROM sqlite_master ORDER BY rowid", -1, &st, nullptr),
      SQLITE_OK);
  std::vector<std::string> schema;
  while (sqlite3_step(st) == SQLITE_ROW)
    schema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  EXPECT_EQ(schema,
            (std::vector<std::string>{table_sql(Lottery::fc3d, 1), table_sql(Lottery::pl3, 1)}));
  // The holder wrote nothing, so this just releases the lock.
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  // A new opening is what makes the migration happen: the earlier store was read-only and is
  // already closed.
  auto store = HistoryStore::open(path);
  ASSERT_TRUE(store.ok());
  EXPECT_FALSE((*store)->read_only());
  EXPECT_EQ((*store)->last(Lottery::fc3d, -1)->size(), 4u);
}

}  // namespace
}  // namespace numsieve::history
