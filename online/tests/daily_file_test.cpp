// The daily file as an encrypted SQLite (SQLCipher) table, and the publisher's
// description forms.
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <fstream>

#include "common/testing/test_platform.h"
#include "online/daily_file.h"
#include "online/tools/daynews_description.h"

namespace numsieve::online {
namespace {

namespace fs = std::filesystem;
namespace f = daily_fields;

constexpr const char* kPassword = "测试用密码Ab#1";

class DailyFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = numsieve::test_platform::make_scratch_folder("numsieve-df-"); }
  void TearDown() override { fs::remove_all(dir_); }
  // A file made outside write_daily_file, with an ASCII key (the same bytes
  // in GBK and UTF-8).
  void make_raw(const fs::path& p, const char* ascii_key, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.string().c_str(), &db), SQLITE_OK);
    const std::string all = std::string("PRAGMA key='") + ascii_key + "';" + sql;
    ASSERT_EQ(sqlite3_exec(db, all.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  fs::path dir_;
};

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

  std::ifstream in(p, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes.find("SQLite format"), std::string::npos) << "the file is encrypted";
  EXPECT_EQ(bytes.find("V3.64"), std::string::npos);
}

TEST_F(DailyFileTest, WrongKeyMissingFileAndForeignFilesFail) {
  const fs::path p = dir_ / "daynews.dat";
  ASSERT_TRUE(write_daily_file(p, kPassword, {{f::kPl3Banker, "1"}}).ok());
  EXPECT_EQ(read_daily_file(p, "another key").error().code, ErrorCode::crypto);
  EXPECT_EQ(read_daily_file(p, "").error().code, ErrorCode::not_found)
      << "no password: the file counts as absent";
  EXPECT_EQ(read_daily_file(dir_ / "none.dat", kPassword).error().code, ErrorCode::not_found);
  const fs::path html = dir_ / "page.dat";
  std::ofstream(html) << "<html>系统找不到指定的文件</html>";
  EXPECT_FALSE(read_daily_file(html, kPassword).ok());
}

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

TEST_F(DailyFileTest, EmptyTableOrNoTableIsNotADailyFile) {
  make_raw(dir_ / "empty.dat", "k", "CREATE TABLE daynews (\"排3日期\" TEXT);");
  EXPECT_EQ(read_daily_file(dir_ / "empty.dat", "k").error().code, ErrorCode::input);
  make_raw(dir_ / "other.dat", "k", "CREATE TABLE other (x TEXT); INSERT INTO other VALUES ('1');");
  EXPECT_EQ(read_daily_file(dir_ / "other.dat", "k").error().code, ErrorCode::input);
}

TEST_F(DailyFileTest, UnknownFieldIsRefusedAndNothingIsWritten) {
  const fs::path p = dir_ / "daynews.dat";
  EXPECT_EQ(write_daily_file(p, kPassword, {{"提供者", "甲"}, {"x'); DROP TABLE daynews;--", "y"}})
                .error()
                .code,
            ErrorCode::input);
  EXPECT_FALSE(fs::exists(p));
}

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
