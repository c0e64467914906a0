#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/testing/test_platform.h"
#include "history/history_store.h"
#include "history/tests/temp_folder.h"

namespace numsieve::history {
namespace {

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
  const std::vector<Draw> first = {{2026002, "", 456}, {2026001, "2026-01-01", 123}};
  auto m = s->merge(Lottery::fc3d, first);
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m->added, 2);
  EXPECT_EQ(*s->size(Lottery::fc3d), 2);
  EXPECT_EQ(*s->size(Lottery::pl3), 0);

  // Re-import: the same draws again, one new, one with its date now known.
  const std::vector<Draw> again = {
      {2026001, "2026-01-01", 123}, {2026002, "2026-01-02", 456}, {2026003, "", 789}};
  m = s->merge(Lottery::fc3d, again);
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m->added, 1);
  EXPECT_EQ(m->unchanged, 2);
  EXPECT_TRUE(m->conflicts.empty());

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
  EXPECT_EQ(s->last(Lottery::fc3d, 1)->at(0).date, "'); DROP TABLE draws_3d; --");
}

// A store with 600 draws whose last page is overwritten: it opens, but the
// check an import makes first finds the damage.
void damage_last_page(const std::filesystem::path& path) {
  const auto size = std::filesystem::file_size(path);
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(std::streamoff(size - 4096));
  const std::string garbage(64, '\xFF');
  f.write(garbage.data(), std::streamsize(garbage.size()));
}

std::string bytes_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class StoreFault { damaged, read_only_folder, read_only_file, not_a_database, locked };

struct FaultCase {
  std::string name;
  StoreFault fault;
  bool opens;        // HistoryStore::open succeeds
  bool readable;     // last() gives the stored draws
  int os_error;      // of the failure (open's when it fails, else merge's)
  std::string says;  // in the message, besides the path
};
class StoreFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StoreFaults, OldBytesStayAndTheErrorSaysWhy) {
  const FaultCase& c = GetParam();
  const bool permission_row =
      c.fault == StoreFault::read_only_folder || c.fault == StoreFault::read_only_file;
  // Root writes whatever the permissions say; only a read-only mount stops
  // it, which a test cannot make without changing the machine.
  if (permission_row && test_platform::permissions_do_not_apply())
    GTEST_SKIP() << "running as root: permissions do not stop root";
  testing::TempFolder dir;
  const auto folder = dir.path() / "store";
  std::filesystem::create_directories(folder);
  const auto path = folder / "history.db";
  std::vector<Draw> draws;
  for (int i = 0; i < 600; ++i) draws.push_back({2020000 + i, "", i % 1000});
  if (c.fault == StoreFault::not_a_database) {
    dir.file("store/history.db", "期号 号码\n2026001 123\n" + std::string(5000, 'x'));
  } else {
    auto s = HistoryStore::open(path);
    ASSERT_TRUE(s.ok()) << s.error().message;
    ASSERT_TRUE((*s)->merge(Lottery::fc3d, draws).ok());
  }
  if (c.fault == StoreFault::damaged) damage_last_page(path);
  if (c.fault == StoreFault::read_only_folder)
    std::filesystem::permissions(folder, std::filesystem::perms(0555));
  if (c.fault == StoreFault::read_only_file)
    std::filesystem::permissions(path, std::filesystem::perms(0444));
  sqlite3* holder = nullptr;
  if (c.fault == StoreFault::locked) {
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  const std::string before = bytes_of(path);

  Error error;
  auto s = HistoryStore::open(path);
  ASSERT_EQ(s.ok(), c.opens) << (s ? "" : s.error().message);
  if (s) {
    auto last = (*s)->last(Lottery::fc3d, -1);
    EXPECT_EQ(last.ok() && last->size() == draws.size(), c.readable)
        << (last ? "" : last.error().message);
    const std::vector<Draw> more = {{2030001, "", 1}};
    auto merged = (*s)->merge(Lottery::fc3d, more);
    ASSERT_FALSE(merged.ok());
    error = merged.error();
    s = Error{};  // closed before the bytes are compared
  } else {
    error = s.error();
  }
  if (holder) {
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
  }
  std::filesystem::permissions(folder, std::filesystem::perms(0755));
  std::filesystem::permissions(path, std::filesystem::perms(0644));
  EXPECT_EQ(bytes_of(path), before);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(error.os_error, c.os_error) << error.message;
  EXPECT_NE(error.message.find(path.string()), std::string::npos) << error.message;
  EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
  EXPECT_EQ(error.message.find('\n'), std::string::npos) << error.message;
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaults,
                         ::testing::Values(FaultCase{"Damaged", StoreFault::damaged, true, false,
                                                     kDamagedStore,
                                                     "damaged and was left as it is"},
                                           FaultCase{"ReadOnlyFolder", StoreFault::read_only_folder,
                                                     true, true, EACCES, "cannot write"},
                                           FaultCase{"ReadOnlyFile", StoreFault::read_only_file,
                                                     true, true, EACCES, "cannot write"},
                                           FaultCase{"NotADatabase", StoreFault::not_a_database,
                                                     false, false, 0, "not a history database"},
                                           FaultCase{"HeldByAnotherProgram", StoreFault::locked,
                                                     true, true, EBUSY, "cannot write"}),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace numsieve::history
