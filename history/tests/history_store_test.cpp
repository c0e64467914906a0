/*
 * Runs the draw store against real database files in a temporary folder. Draws go in through merge
 * and are read back with size and last, so both the merge report and the stored rows are checked.
 * The Store fixture opens the same path each time, which lets a test close the store and open it
 * again on the same data. Separate cases cover files the store must refuse and how the default
 * path follows the environment.
 */
#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>
#include <cstdlib>

#include "history/history_store.h"
#include "history/tests/temp_folder.h"

namespace numsieve::history {
namespace {

// open() records a failure and returns null, so a test has to assert the pointer before using it.
// The folder "sub" is not made here: opening the store must create it. Stores are locals of the
// test body and are gone before dir removes the files.
class Store : public ::testing::Test {
 protected:
  std::unique_ptr<HistoryStore> open() {
    auto s = HistoryStore::open(dir.path() / "sub" / "history.db");
    EXPECT_TRUE(s.ok()) << s.error().message;
    return s ? std::move(s).value() : nullptr;
  }
  testing::TempFolder dir;
};

TEST_F(Store, MergesByIssueAndKeepsLotteriesApart) {
  auto s = open();
  ASSERT_TRUE(s);
  // Given newest first on purpose: the reads below expect ascending issues whatever the order of
  // import.
  const std::vector<Draw> first = {{2026002, "", 456}, {2026001, "2026-01-01", 123}};
  auto m = s->merge(Lottery::fc3d, first);
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m->added, 2);
  EXPECT_EQ(*s->size(Lottery::fc3d), 2);
  EXPECT_EQ(*s->size(Lottery::pl3), 0);

  // Re-import: the same draws again, one new, one with its date now known.
  const std::vector<Draw> again = {
      {2026001, "2026-01-01", 123}, {2026002, "2026-01-02", 456}, {2026003, "", 789}};
  // 2026002 was stored without a date and now brings one. Its number is the same, so it counts as
  // unchanged although the date is filled in: one added, two unchanged.
  m = s->merge(Lottery::fc3d, again);
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m->added, 1);
  EXPECT_EQ(m->unchanged, 2);
  EXPECT_TRUE(m->conflicts.empty());

  // A count of -1 asks for the whole history.
  const auto all = *s->last(Lottery::fc3d, -1);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], (Draw{2026001, "2026-01-01", 123}));
  EXPECT_EQ(all[1], (Draw{2026002, "2026-01-02", 456}));  // date filled in
  EXPECT_EQ(all[2], (Draw{2026003, "", 789}));
  const auto last2 = *s->last(Lottery::fc3d, 2);
  ASSERT_EQ(last2.size(), 2u);
  EXPECT_EQ(last2[0].issue, 2026002);  // the last two, oldest first
  EXPECT_EQ(last2[1].issue, 2026003);
}

TEST_F(Store, AConflictIsReportedAndNotOverwritten) {
  auto s = open();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->merge(Lottery::pl3, std::vector<Draw>{{2026001, "2026-01-01", 123}}).ok());
  const std::vector<Draw> other = {
      {2026001, "2026-01-01", 321}, {2026002, "", 5}, {2026002, "", 6}};
  // 321 clashes with the stored 123. Then 5 is added for 2026002, and the 6 that follows clashes
  // with that 5, which gives one added and two conflicts. The number stored first stays in both
  // cases.
  auto m = s->merge(Lottery::pl3, other);
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m->added, 1);
  ASSERT_EQ(m->conflicts.size(), 2u);
  EXPECT_EQ(m->conflicts[0].issue, 2026001);
  EXPECT_EQ(m->conflicts[0].stored, 123);
  EXPECT_EQ(m->conflicts[0].imported, 321);
  EXPECT_EQ(m->conflicts[1].issue, 2026002);  // a repeat inside one import
  EXPECT_EQ(m->conflicts[1].stored, 5);
  const auto all = *s->last(Lottery::pl3, -1);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].number, 123);
  EXPECT_EQ(all[1].number, 5);
}

TEST_F(Store, DrawsSurviveReopening) {
  {
    // The inner block destroys the first store, so the count read afterwards has to come from the
    // file.
    auto s = open();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->merge(Lottery::fc3d, std::vector<Draw>{{2026001, "", 1}}).ok());
  }
  auto s = open();
  ASSERT_TRUE(s);
  EXPECT_EQ(*s->size(Lottery::fc3d), 1);
}

TEST_F(Store, RefusesAFileThatIsNoDatabaseOrANewerSchema) {
  auto junk = HistoryStore::open(dir.file("junk.db", std::string(4096, 'x')));
  ASSERT_FALSE(junk.ok());
  EXPECT_EQ(junk.error().code, ErrorCode::input);
  EXPECT_NE(junk.error().message.find("junk.db"), std::string::npos);

  const auto newer = dir.path() / "newer.db";
  // The version is set through plain SQLite calls, and the connection is closed before the store
  // opens the file. SQLite gives user_version no meaning of its own; the store refuses the 7 as a
  // schema it does not know.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(newer.string().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  auto s = HistoryStore::open(newer);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().message.find("newer"), std::string::npos);
}

TEST_F(Store, AnIssueTextThatLooksLikeSqlIsJustData) {
  // Values travel as bound parameters; nothing a file holds reaches SQL text.
  auto s = open();
  ASSERT_TRUE(s);
  ASSERT_TRUE(
      s->merge(Lottery::fc3d, std::vector<Draw>{{2026001, "'); DROP TABLE draws_3d; --", 1}}).ok());
  // Reading the row back shows that the table still exists and that the text in the date field
  // returned character for character.
  EXPECT_EQ(s->last(Lottery::fc3d, 1)->at(0).date, "'); DROP TABLE draws_3d; --");
}

// A null pointer means the variable is unset; an empty expected value means there is no default
// path.
struct PathCase {
  std::string name;
  const char* override_db;
  const char* xdg;
  const char* home;
  std::string expected;
};
class StorePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(StorePath, FollowsTheEnvironment) {
  const auto& c = GetParam();
  auto set = [](const char* name, const char* v) { v ? setenv(name, v, 1) : unsetenv(name); };
  // Copied into a string because the pointer from getenv may not outlive the setenv calls below.
  const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  set("NUMSIEVE_HISTORY_DB", c.override_db);
  set("XDG_DATA_HOME", c.xdg);
  set("HOME", c.home);
  const std::string got = default_store_path().string();
  unsetenv("NUMSIEVE_HISTORY_DB");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", saved_home.c_str(), 1);
  EXPECT_EQ(got, c.expected);
}

// The rows give the order of precedence: the override, then an absolute XDG_DATA_HOME, then the
// folder under HOME, then an empty path.
INSTANTIATE_TEST_SUITE_P(
    Env, StorePath,
    ::testing::Values(PathCase{"Override", "/tmp/x.db", "/data", "/home/u", "/tmp/x.db"},
                      PathCase{"Xdg", nullptr, "/data", "/home/u", "/data/numsieve/history.db"},
                      PathCase{"RelativeXdgIgnored", nullptr, "rel", "/home/u",
                               "/home/u/.local/share/numsieve/history.db"},
                      PathCase{"Home", nullptr, nullptr, "/home/u",
                               "/home/u/.local/share/numsieve/history.db"},
                      PathCase{"Nothing", nullptr, nullptr, nullptr, ""}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace numsieve::history
