// The daily file as an encrypted SQLite (SQLCipher) table, and the publisher's
// description forms.
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "common/testing/test_platform.h"
#include "online/daily_file.h"
#include "online/size_limits.h"
#include "online/tools/daynews_description.h"

namespace numsieve::online {
namespace {

namespace fs = std::filesystem;
namespace f = daily_fields;

// The Chinese characters make this key's bytes depend on the text encoding, unlike the ASCII keys
// given to make_raw.
constexpr const char* kPassword = "测试用密码Ab#1";

// Each test gets its own scratch folder, removed with everything in it afterwards, so tests can
// reuse names such as "daynews.dat" without meeting each other's files.
class DailyFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = numsieve::test_platform::make_scratch_folder("numsieve-df-"); }
  void TearDown() override { fs::remove_all(dir_); }
  // A file made outside write_daily_file, with an ASCII key (the same bytes
  // in GBK and UTF-8).
  void make_raw(const fs::path& p, const char* ascii_key, const char* sql) {
    // A failed ASSERT in this helper returns from make_raw only; the calling test still runs on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.string().c_str(), &db), SQLITE_OK);
    const std::string all = std::string("PRAGMA key='") + ascii_key + "';" + sql;
    ASSERT_EQ(sqlite3_exec(db, all.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    // Closed before the test goes on, so read_daily_file opens a finished file that no other
    // connection holds.
    sqlite3_close(db);
  }
  fs::path dir_;
};

// Three of the twelve fields are given, so the other nine must come back as empty text; kF3dBase
// stands for them below.
TEST_F(DailyFileTest, WrittenRecordReadsBackWithTheKey) {
  const DailyRecord rec = {
      {f::kRecommenders, "甲-乙-丙"}, {f::kPl3Date, "2026-01-10"}, {f::kLatestVersion, "V3.64"}};
  const fs::path p = dir_ / "daynews.dat";
  ASSERT_TRUE(write_daily_file(p, kPassword, rec).ok());
  Result<DailyRecord> read = read_daily_file(p, kPassword);
  ASSERT_TRUE(read.ok());
  DailyRecord& back = read.value();
  EXPECT_EQ(back.size(), 12u) << "every field is stored, the missing ones as empty text";
  EXPECT_EQ(back[f::kRecommenders], "甲-乙-丙");
  EXPECT_EQ(back[f::kPl3Date], "2026-01-10");
  EXPECT_EQ(back[f::kF3dBase], "");

  // An unencrypted SQLite file begins with "SQLite format 3" and holds its text as readable bytes.
  // Finding neither that header nor the stored version shows that both the first page's start and
  // the contents are encrypted.
  std::ifstream in(p, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes.find("SQLite format"), std::string::npos) << "the file is encrypted";
  EXPECT_EQ(bytes.find("V3.64"), std::string::npos);
}

// Callers can tell these failures apart by code: a key that does not open the file is crypto,
// while an absent file or an empty password is not_found.
TEST_F(DailyFileTest, WrongKeyMissingFileAndForeignFilesFail) {
  const fs::path p = dir_ / "daynews.dat";
  ASSERT_TRUE(write_daily_file(p, kPassword, {{f::kPl3Banker, "1"}}).ok());
  EXPECT_EQ(read_daily_file(p, "another key").error().code, ErrorCode::crypto);
  EXPECT_EQ(read_daily_file(p, "").error().code, ErrorCode::not_found)
      << "no password: the file counts as absent";
  EXPECT_EQ(read_daily_file(dir_ / "none.dat", kPassword).error().code, ErrorCode::not_found);
  const fs::path html = dir_ / "page.dat";
  // The temporary stream closes at the end of this statement, so the page is on disk before it is
  // read. Only failure is required of it, not a particular code.
  std::ofstream(html) << "<html>系统找不到指定的文件</html>";
  EXPECT_FALSE(read_daily_file(html, kPassword).ok());
}

// The table has two rows and two of the twelve columns. Comparing whole records shows that a
// column the file lacks gets no entry at all, unlike the empty texts that write_daily_file stores.
TEST_F(DailyFileTest, OnlyTheFirstRecordAndOnlyPresentFieldsAreRead) {
  const fs::path p = dir_ / "raw.dat";
  make_raw(p, "plainkey",
           "CREATE TABLE daynews (\"排3日期\" TEXT, \"排3胆\" TEXT);"
           "INSERT INTO daynews VALUES ('2026-01-10', 'first');"
           "INSERT INTO daynews VALUES ('2026-01-11', 'second');");
  const Result<DailyRecord> out = read_daily_file(p, "plainkey");
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(*out, (DailyRecord{{f::kPl3Date, "2026-01-10"}, {f::kPl3Banker, "first"}}));
}

// The key is right in both cases, so the answer must be input, not crypto: the file opens but
// holds no record to read.
TEST_F(DailyFileTest, EmptyTableOrNoTableIsNotADailyFile) {
  make_raw(dir_ / "empty.dat", "k", "CREATE TABLE daynews (\"排3日期\" TEXT);");
  EXPECT_EQ(read_daily_file(dir_ / "empty.dat", "k").error().code, ErrorCode::input);
  make_raw(dir_ / "other.dat", "k", "CREATE TABLE other (x TEXT); INSERT INTO other VALUES ('1');");
  EXPECT_EQ(read_daily_file(dir_ / "other.dat", "k").error().code, ErrorCode::input);
}

// A database is more than its data: what a daily file from outside may hold
// besides the program's one table, each refused before anything runs.
struct ForeignCase {
  const char* name;
  const char* sql;
  DailyObject object;
  const char* named;  // the object's name in the problem
};
// GoogleTest finds this overload by argument lookup and prints the case's name in failures instead
// of the struct's raw bytes.
void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one DailyFileTest already has.
class ForeignDailyFile : public DailyFileTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignDailyFile, IsRefusedWithWhatItHolds) {
  const fs::path p = dir_ / "daynews.dat";
  make_raw(p, "k", GetParam().sql);
  // The elapsed time tells a refusal from a read that ran until its budget stopped it. The fault
  // below must agree: foreign_layout, not too_slow.
  const auto t0 = std::chrono::steady_clock::now();
  const Result<DailyRecord> read = read_daily_file(p, "k");
  ASSERT_FALSE(read.ok());
  EXPECT_LT(std::chrono::steady_clock::now() - t0, kDailyReadBudget) << "refused, not run";
  // Asserted non-null before use, because an error without a DailyFileProblem would otherwise be
  // dereferenced in the lines that follow.
  const DailyFileProblem* problem = read.error().problem_as<DailyFileProblem>();
  ASSERT_NE(problem, nullptr) << read.error().message;
  EXPECT_EQ(problem->fault, DailyFault::foreign_layout) << read.error().message;
  EXPECT_EQ(problem->object, GetParam().object) << read.error().message;
  EXPECT_EQ(problem->field, GetParam().named);
  EXPECT_EQ(read.error().code, ErrorCode::input);
  EXPECT_TRUE(refused_as_foreign(read.error()));
}

// A view over a query that never ends: SELECT ... LIMIT 1 would spin for ever.
constexpr const char* kEndlessView =
    "CREATE VIEW daynews AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
    "SELECT n AS \"排3日期\" FROM r WHERE n < 0;";

// In the first case a view takes the name daynews and there is no table. The other six keep a
// daynews table with one row, so only the extra object or the odd column can cause the refusal.
// The last column bears a known field's name but is BLOB, so a right name alone is not enough.
// Case names become test names and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Online, ForeignDailyFile,
    ::testing::Values(
        ForeignCase{"view_over_an_endless_query", kEndlessView, DailyObject::view, "daynews"},
        ForeignCase{"trigger",
                    "CREATE TABLE daynews (\"排3日期\" TEXT);"
                    "INSERT INTO daynews VALUES ('2026-01-10');"
                    "CREATE TRIGGER t AFTER INSERT ON daynews BEGIN SELECT 1; END;",
                    DailyObject::trigger, "t"},
        ForeignCase{"second_table",
                    "CREATE TABLE daynews (\"排3日期\" TEXT);"
                    "INSERT INTO daynews VALUES ('2026-01-10');CREATE TABLE x (y TEXT);",
                    DailyObject::table, "x"},
        ForeignCase{"index",
                    "CREATE TABLE daynews (\"排3日期\" TEXT);"
                    "INSERT INTO daynews VALUES ('2026-01-10');"
                    "CREATE INDEX i ON daynews (\"排3日期\");",
                    DailyObject::index, "i"},
        ForeignCase{"view_beside_the_table",
                    "CREATE TABLE daynews (\"排3日期\" TEXT);"
                    "INSERT INTO daynews VALUES ('2026-01-10');"
                    "CREATE VIEW v AS SELECT * FROM daynews;",
                    DailyObject::view, "v"},
        ForeignCase{"column_of_no_field",
                    "CREATE TABLE daynews (\"排3日期\" TEXT, other TEXT);"
                    "INSERT INTO daynews VALUES ('2026-01-10', 'x');",
                    DailyObject::column, "other"},
        ForeignCase{"column_not_text",
                    "CREATE TABLE daynews (\"排3日期\" BLOB);"
                    "INSERT INTO daynews VALUES ('2026-01-10');",
                    DailyObject::column, "排3日期"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DailyFileTest, AFileLargerThanAnyDailyFileIsNotOpened) {
  const fs::path p = dir_ / "daynews.dat";
  ASSERT_TRUE(write_daily_file(p, kPassword, {{f::kPl3Banker, "1"}}).ok());
  // Grows a good file to 1048577 bytes, one past the limit. Password and record are still right,
  // so the size alone must be what refuses it.
  fs::resize_file(p, kDailyFileMaxBytes + 1);
  const Result<DailyRecord> read = read_daily_file(p, kPassword);
  ASSERT_FALSE(read.ok());
  ASSERT_NE(read.error().problem_as<DailyFileProblem>(), nullptr);
  EXPECT_EQ(read.error().problem_as<DailyFileProblem>()->fault, DailyFault::too_large);
  EXPECT_TRUE(refused_as_foreign(read.error()));
}

TEST_F(DailyFileTest, AReadPastItsBudgetOrStoppedEnds) {
  const fs::path p = dir_ / "daynews.dat";
  ASSERT_TRUE(write_daily_file(p, kPassword, {{f::kPl3Banker, "1"}}).ok());
  // The key's derivation alone takes longer than a millisecond.
  DailyReadLimits tight;
  // The problem's limit, checked below, repeats this budget in milliseconds.
  tight.budget = std::chrono::milliseconds(1);
  const Result<DailyRecord> slow = read_daily_file(p, kPassword, tight);
  ASSERT_FALSE(slow.ok());
  EXPECT_EQ(slow.error().problem_as<DailyFileProblem>()->fault, DailyFault::too_slow);
  EXPECT_EQ(slow.error().problem_as<DailyFileProblem>()->limit, 1);
  // Already true before the read starts, so the read has to notice it without any help from
  // another thread. The limits hold only a pointer, so the flag must outlive the read.
  const std::atomic<bool> stop{true};
  DailyReadLimits stopped;
  stopped.stop = &stop;
  const Result<DailyRecord> ended = read_daily_file(p, kPassword, stopped);
  ASSERT_FALSE(ended.ok());
  EXPECT_EQ(ended.error().problem_as<DailyFileProblem>()->fault, DailyFault::stopped);
  EXPECT_FALSE(refused_as_foreign(ended.error())) << "a stop says nothing of the file";
  // The same file reads normally afterwards, so the two failures came from the limits and left the
  // file usable.
  EXPECT_TRUE(read_daily_file(p, kPassword).ok()) << "with the usual bounds it reads";
}

// The date arguments are year, month and day, padded in the name: 2026, 1, 9 gives 20260109. A
// second refusal on the same day gets "-2" added.
TEST_F(DailyFileTest, ARefusedFileIsSetAsideUnderAFreeName) {
  const fs::path p = dir_ / "daynews.dat";
  std::ofstream(p) << "first";
  const auto first = set_aside_refused_file(p, 2026, 1, 9);
  ASSERT_TRUE(first.ok()) << first.error().message;
  EXPECT_EQ(*first, dir_ / "daynews.dat.refused-20260109");
  // Creates the file anew, since the first call moved it away. The different text lets the last
  // check prove that the first file set aside was not overwritten.
  std::ofstream(p) << "second";
  const auto second = set_aside_refused_file(p, 2026, 1, 9);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(*second, dir_ / "daynews.dat.refused-20260109-2") << "nothing is replaced";
  EXPECT_FALSE(fs::exists(p));
  std::ifstream in(*first);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first");
}

// The first field is valid and only the second is unknown, yet no file may be left: a record is
// written whole or not at all.
TEST_F(DailyFileTest, UnknownFieldIsRefusedAndNothingIsWritten) {
  const fs::path p = dir_ / "daynews.dat";
  EXPECT_EQ(write_daily_file(p, kPassword, {{"提供者", "甲"}, {"x'); DROP TABLE daynews;--", "y"}})
                .error()
                .code,
            ErrorCode::input);
  EXPECT_FALSE(fs::exists(p));
}

// The text form skips "#" lines, trims blanks around "=" and takes one field a line. A line break
// inside a value is therefore written as backslash and n, and becomes "\r\n" in the record, the
// same as JSON's own escapes give.
TEST(DaynewsDescription, JsonAndTextFormsGiveTheSameRecord) {
  DailyRecord from_json, from_text;
  ASSERT_TRUE(
      parse_daynews_description(R"({"提供者": "甲-乙-丙", "排3大底": "123\r\n456"})", from_json)
          .ok());
  ASSERT_TRUE(
      parse_daynews_description("# comment\n提供者 = 甲-乙-丙\n排3大底=123\\n456\n", from_text)
          .ok());
  EXPECT_EQ(from_json, from_text);
  EXPECT_EQ(from_text[f::kPl3Base], "123\r\n456");
}

// In turn: an unknown JSON name, a number where text is needed, broken JSON, a text line without
// "=", and an unknown name in the text form. Only the refusal is checked, not what is left in out.
TEST(DaynewsDescription, BadDescriptionsAreRefused) {
  DailyRecord out;
  EXPECT_FALSE(parse_daynews_description(R"({"未知": "x"})", out).ok());
  EXPECT_FALSE(parse_daynews_description(R"({"提供者": 5})", out).ok());
  EXPECT_FALSE(parse_daynews_description("{broken", out).ok());
  EXPECT_FALSE(parse_daynews_description("提供者 甲", out).ok());
  EXPECT_FALSE(parse_daynews_description("别的=1", out).ok());
}

}  // namespace
}  // namespace numsieve::online
