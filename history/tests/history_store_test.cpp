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

// A 试机号 is stored with its draw and filled in as a date is: from the
// same side, never over one stored; a player's draw keeps a list's 试机号
// only when it gives none.
TEST_F(Store, TheTestNumberIsKeptAndFilledInLikeADate) {
  auto s = open();
  ASSERT_TRUE(s);
  const std::vector<Draw> imported = {{2026001, "2026-01-01", 123}, {2026002, "", 456, 111}};
  ASSERT_TRUE(s->merge(Lottery::fc3d, imported).ok());
  const std::vector<Draw> again = {{2026001, "", 123, 903}, {2026002, "", 456, 222}};
  auto m = s->merge(Lottery::fc3d, again);
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m->unchanged, 2);
  EXPECT_EQ(*s->last(Lottery::fc3d, -1),
            (std::vector<Draw>{{2026001, "2026-01-01", 123, 903}, {2026002, "", 456, 111}}));
  // A list neither fills in the player's 试机号 nor keeps its own over the
  // player's import; the player's import keeps a list's when it has none.
  const std::vector<Draw> listed = {{2026003, "2026-01-03", 789, 555}, {2026004, "", 0, 666}};
  ASSERT_TRUE(s->merge(Lottery::fc3d, listed, DrawOrigin::published).ok());
  const std::vector<Draw> players = {{2026003, "", 789}, {2026004, "", 0, 777}};
  ASSERT_TRUE(s->merge(Lottery::fc3d, players).ok());
  EXPECT_EQ(*s->last(Lottery::fc3d, 2),
            (std::vector<Draw>{{2026003, "2026-01-03", 789, 555}, {2026004, "", 0, 777}}));
  const StoredDraw typed{{2026005, "", 1, 1000}, DrawOrigin::typed};
  EXPECT_FALSE(s->put(Lottery::fc3d, std::span(&typed, 1)).ok());  // out of range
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

// A store that cannot be opened at all: the fault, the code, the English
// line the command line prints and the Chinese words of the window.
struct RefusalCase {
  std::string name;
  // The store's path made in the fixture's folder (empty for none at all).
  std::filesystem::path (*make)(const testing::TempFolder& dir);
  StoreFault fault;
  ErrorCode code;
  std::string english;  // "DIR" stands for the fixture's folder
  std::string chinese;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
class StoreRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(StoreRefusals, SayWhyInBothLanguages) {
  const RefusalCase& c = GetParam();
  testing::TempFolder dir;
  auto s = HistoryStore::open(c.make(dir));
  ASSERT_FALSE(s.ok());
  const StoreProblem* p = s.error().problem_as<StoreProblem>();
  ASSERT_NE(p, nullptr) << s.error().message;
  EXPECT_EQ(p->fault, c.fault);
  EXPECT_EQ(s.error().code, c.code);
  EXPECT_EQ(s.error().message, testing::with_dir(c.english, dir.path()));
  EXPECT_EQ(s.error().chinese(), testing::with_dir(c.chinese, dir.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreRefusals,
    ::testing::Values(
        RefusalCase{"NoPlace", [](const testing::TempFolder&) { return std::filesystem::path(); },
                    StoreFault::no_place, ErrorCode::io,
                    "no place for the history database (HOME is not set)",
                    "找不到存放开奖记录的地方：没有设置 HOME（用户的主文件夹）。"},
        RefusalCase{"FolderUnderAFile",
                    [](const testing::TempFolder& d) {
                      return d.file("plain", "x") / "sub" / "history.db";
                    },
                    StoreFault::no_folder, ErrorCode::io,
                    "cannot create DIR/plain/sub: Not a directory",
                    "无法创建存放开奖记录的文件夹“DIR/plain/sub”：路径中有一项不是文件夹。"},
        RefusalCase{
            "NoDatabase",
            [](const testing::TempFolder& d) { return d.file("junk.db", std::string(4096, 'x')); },
            StoreFault::not_a_store, ErrorCode::input,
            "DIR/junk.db: not a history database (file is encrypted or is not a database)",
            "“DIR/junk.db”不是本程序的开奖记录文件（或由更新的版本写成），程序没有改动它。"},
        RefusalCase{
            "NewerSchema",
            [](const testing::TempFolder& d) {
              const auto newer = d.path() / "newer.db";
              sqlite3* db = nullptr;
              sqlite3_open(newer.string().c_str(), &db);
              sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr);
              sqlite3_close(db);
              return newer;
            },
            StoreFault::newer_schema, ErrorCode::input,
            "DIR/newer.db: written by a newer version (schema 7)",
            "“DIR/newer.db”不是本程序的开奖记录文件（或由更新的版本写成），程序没有改动它。"},
        RefusalCase{"AFolder", [](const testing::TempFolder& d) { return d.path(); },
                    StoreFault::storage, ErrorCode::io,
                    "cannot open DIR: unable to open database file (Is a directory)",
                    "无法打开文件“DIR”：这是一个文件夹。"}),
    [](const auto& row) { return row.param.name; });

TEST_F(Store, AnIssueTextThatLooksLikeSqlIsJustData) {
  // Values travel as bound parameters; nothing a file holds reaches SQL text.
  // A date is a date or nothing: one that looks like SQL is refused, named,
  // and the store keeps its table and its draws.
  auto s = open();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->merge(Lottery::fc3d, std::vector<Draw>{{2026001, "2026-01-01", 1}}).ok());
  const auto merged =
      s->merge(Lottery::fc3d, std::vector<Draw>{{2026002, "'); DROP TABLE draws_3d; --", 1}});
  ASSERT_FALSE(merged.ok());
  const StoreProblem* p = merged.error().problem_as<StoreProblem>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->fault, StoreFault::bad_row);
  EXPECT_EQ(p->row.value, "'); DROP TABLE draws_3d; --");
  EXPECT_EQ(*s->size(Lottery::fc3d), 1);
  EXPECT_EQ(s->last(Lottery::fc3d, 1)->at(0), (Draw{2026001, "2026-01-01", 1}));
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

// How the store is made to fail.
enum class Made { damaged, read_only_folder, read_only_file, not_a_database, locked };

struct FaultCase {
  std::string name;
  Made fault;
  bool opens;         // HistoryStore::open succeeds
  bool readable;      // last() gives the stored draws
  StoreFault kind;    // of the failure (open's when it fails, else merge's)
  int os_error;       // of the failure
  std::string says;   // in the message, besides the path
  std::string words;  // in the Chinese words, besides the path
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
class StoreFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StoreFaults, OldBytesStayAndTheErrorSaysWhy) {
  const FaultCase& c = GetParam();
  const bool permission_row = c.fault == Made::read_only_folder || c.fault == Made::read_only_file;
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
  if (c.fault == Made::not_a_database) {
    dir.file("store/history.db", "期号 号码\n2026001 123\n" + std::string(5000, 'x'));
  } else {
    auto s = HistoryStore::open(path);
    ASSERT_TRUE(s.ok()) << s.error().message;
    ASSERT_TRUE((*s)->merge(Lottery::fc3d, draws).ok());
  }
  if (c.fault == Made::damaged) damage_last_page(path);
  if (c.fault == Made::read_only_folder)
    std::filesystem::permissions(folder, std::filesystem::perms(0555));
  if (c.fault == Made::read_only_file)
    std::filesystem::permissions(path, std::filesystem::perms(0444));
  sqlite3* holder = nullptr;
  if (c.fault == Made::locked) {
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
  const StoreProblem* problem = error.problem_as<StoreProblem>();
  ASSERT_NE(problem, nullptr) << error.message;
  EXPECT_EQ(problem->fault, c.kind) << error.message;
  EXPECT_EQ(problem->path, path.string());
  EXPECT_NE(error.chinese().find("“" + path.string() + "”"), std::string::npos) << error.chinese();
  EXPECT_NE(error.chinese().find(c.words), std::string::npos) << error.chinese();
  EXPECT_NE(error.message.find(path.string()), std::string::npos) << error.message;
  EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
  EXPECT_EQ(error.message.find('\n'), std::string::npos) << error.message;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StoreFaults,
    ::testing::Values(FaultCase{"Damaged", Made::damaged, true, false, StoreFault::damaged, 0,
                                "damaged and was left as it is", "已损坏，程序没有改动它"},
                      FaultCase{"ReadOnlyFolder", Made::read_only_folder, true, true,
                                StoreFault::storage, EACCES, "cannot write", "无法写入文件"},
                      FaultCase{"ReadOnlyFile", Made::read_only_file, true, true,
                                StoreFault::storage, EACCES, "cannot write", "没有权限"},
                      FaultCase{"NotADatabase", Made::not_a_database, false, false,
                                StoreFault::not_a_store, 0, "not a history database",
                                "不是本程序的开奖记录文件"},
                      FaultCase{"HeldByAnotherProgram", Made::locked, true, true,
                                StoreFault::storage, EBUSY, "cannot write", "文件正被使用"}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace numsieve::history
