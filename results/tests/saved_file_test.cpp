// Saved report files: the time text, the creating and appending layouts as
// GBK bytes with CR LF, appending to a file the program did not write, and
// failures that must leave the file system unchanged.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/gbk.h"
#include "results/saved_file.h"
#include "results/time_text.h"

namespace {

namespace fs = std::filesystem;
using namespace numsieve;
using namespace numsieve::results;

// One row of the table below: name becomes the test's suffix and its printed form, text is the
// exact expected string.
struct TimeCase {
  const char* name;
  LocalTime t;
  const char* text;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// TimeCase; without it a failing row would print as raw bytes.
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class TimeTextTest : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeTextTest, Formats) { EXPECT_EQ(time_text(GetParam().t), GetParam().text); }

// GoogleTest builds test names from the row names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeTextTest,
    testing::Values(
        TimeCase{"seconds_zero_minutes_not", {2021, 3, 5, 9, 5, 0}, "2021年3月5日9时5分"},
        TimeCase{"all_parts", {2021, 12, 31, 23, 59, 58}, "2021年12月31日23时59分58秒"},
        TimeCase{"seconds_with_zero_minutes", {2021, 3, 5, 9, 0, 7}, "2021年3月5日9时0分7秒"},
        TimeCase{"seconds_at_midnight_hour", {2021, 3, 5, 0, 0, 7}, "2021年3月5日0时0分7秒"},
        TimeCase{"minutes_at_midnight_hour", {2021, 3, 5, 0, 30, 0}, "2021年3月5日0时30分"},
        TimeCase{"whole_hour", {2021, 3, 5, 14, 0, 0}, "2021年3月5日14时"},
        TimeCase{"midnight_has_no_time", {2021, 1, 1, 0, 0, 0}, "2021年1月1日"}),
    [](const testing::TestParamInfo<TimeCase>& i) { return std::string(i.param.name); });

std::string read_bytes(const fs::path& p) {
  // Binary mode keeps CR LF untranslated on Windows, so the comparisons see the bytes that are
  // really on disk.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& p, const std::string& bytes) {
  // Opening this way truncates an existing file. The stream closes on return, so the content is
  // complete before save_report opens the path.
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::string gbk(const std::string& utf8) {
  auto r = utf8_to_gbk(utf8);
  // ASSERT_TRUE cannot be used in a function that returns a value, so a failed conversion is
  // recorded here and the test goes on with an empty string.
  EXPECT_TRUE(r.ok()) << utf8;
  return r.ok() ? r.value() : std::string();
}

class SavedFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The directory is named after the running test, so tests of this fixture do not see each
    // other's files.
    dir_ = fs::temp_directory_path() /
           ("numsieve_saved_" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an aborted earlier run may have left; a leftover file would turn an expected
    // created into appended.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Neither report ends with a line break, so the breaks around them in the expected bytes come from
// save_report.
const std::string kReport1 = "百位：3 5 \r\n符合条件的直选号    共有2注\r\n305 512 ";
const std::string kReport2 = "符合条件的号码共有0注\r\n条件太苛刻了！这是火星人登陆地球的条件。";

TEST_F(SavedFileTest, CreateThenAppendLayoutBytes) {
  const fs::path p = dir_ / "结果.txt";
  auto first = save_report(p, kReport1, LocalTime{2021, 3, 5, 9, 5, 0});
  ASSERT_TRUE(first.ok()) << first.error().message;
  EXPECT_EQ(first.value(), SaveKind::created);
  auto second = save_report(p, kReport2, LocalTime{2021, 3, 5, 10, 0, 0});
  ASSERT_TRUE(second.ok()) << second.error().message;
  EXPECT_EQ(second.value(), SaveKind::appended);

  // The program header appears once, at creation. Two CR LF after the first report leave one blank
  // line before the second time text, and nothing follows the second report.
  const std::string expected_utf8 =
      "云算子数码精筛工具   V3.63 版\r\n\r\n"
      "2021年3月5日9时5分\r\n" +
      kReport1 +
      "\r\n"
      "\r\n2021年3月5日10时\r\n" +
      kReport2;
  const std::string bytes = read_bytes(p);
  EXPECT_EQ(bytes, gbk(expected_utf8));
  // No byte-order mark, and the file reads back as GBK text.
  EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF"));
  auto back = gbk_to_utf8(bytes);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value(), expected_utf8);
}

TEST_F(SavedFileTest, AppendingToAFileNotWrittenByTheProgramAddsNoHeader) {
  const fs::path p = dir_ / "notes.txt";
  const std::string foreign = gbk("我的记录\r\n");
  write_bytes(p, foreign);
  auto r = save_report(p, kReport1, LocalTime{2022, 10, 1, 8, 30, 15});
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(r.value(), SaveKind::appended);
  // The foreign text already ends its line, so the one CR LF before the time text makes a blank
  // line.
  EXPECT_EQ(read_bytes(p), foreign + gbk("\r\n2022年10月1日8时30分15秒\r\n" + kReport1));
}

struct LineBreakCase {
  const char* name;
  std::string in;
  std::string out;
};
void PrintTo(const LineBreakCase& c, std::ostream* os) { *os << c.name; }

class LineBreaks : public ::testing::TestWithParam<LineBreakCase> {};

TEST_P(LineBreaks, BecomeCrLf) { EXPECT_EQ(to_crlf(GetParam().in), GetParam().out); }

// A CR directly followed by LF is one break; LF then CR is two. So "1\n\r2" gives CR LF for the LF
// and another for the lone CR: "1\r\n\r\n2".
INSTANTIATE_TEST_SUITE_P(
    Results, LineBreaks,
    ::testing::Values(LineBreakCase{"already_crlf", "1\r\n2\r\n", "1\r\n2\r\n"},
                      LineBreakCase{"lf", "1\n2\n", "1\r\n2\r\n"},
                      LineBreakCase{"lone_cr", "1\r2\r", "1\r\n2\r\n"},
                      LineBreakCase{"lf_cr_is_two_breaks", "1\n\r2", "1\r\n\r\n2"},
                      LineBreakCase{"mixed", "\n1\r\n\r", "\r\n1\r\n\r\n"},
                      LineBreakCase{"none", "123 456", "123 456"}),
    [](const ::testing::TestParamInfo<LineBreakCase>& row) { return std::string(row.param.name); });

TEST_F(SavedFileTest, BareLineFeedsInTheReportBecomeCrLf) {
  const fs::path p = dir_ / "lf.txt";
  // Only the break after 123 is a bare LF; the others are already CR LF and must not be doubled.
  const std::string report =
      "排除复式： \r\n排除单式号码：123\n456  \r\n符合条件的直选号    共有1注\r\n789 ";
  ASSERT_TRUE(save_report(p, report, LocalTime{2021, 1, 1, 0, 0, 0}).ok());
  const std::string text = gbk_to_utf8(read_bytes(p)).value();
  EXPECT_NE(text.find("123\r\n456"), std::string::npos);
  // Scans the whole file, so the breaks of the header and the time line are checked along with the
  // report's.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') {
      EXPECT_EQ(text[i - 1], '\r') << "bare LF at " << i;
    }
}

TEST_F(SavedFileTest, ReportGbkCannotHoldIsRefusedAndNothingIsWritten) {
  const fs::path fresh = dir_ / "new.txt";
  // The four escaped bytes are one UTF-8 character outside the Basic Multilingual Plane, which GBK
  // has no code for.
  const std::string report =
      "排除复式： \r\n排除单式号码：123\xF0\x9F\x98\x80  \r\n符合条件的直选号    共有1注\r\n789 ";
  auto r = save_report(fresh, report, LocalTime{2021, 1, 1, 0, 0, 0});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().code, ErrorCode::encoding);
  // Holds only if the conversion fails before the file is opened for writing; otherwise an empty
  // file would remain.
  EXPECT_FALSE(fs::exists(fresh));

  // The same refusal on the appending path: the old content must survive byte for byte.
  const fs::path existing = dir_ / "old.txt";
  write_bytes(existing, "keep me");
  EXPECT_FALSE(save_report(existing, report, LocalTime{2021, 1, 1, 0, 0, 0}).ok());
  EXPECT_EQ(read_bytes(existing), "keep me");
}

TEST_F(SavedFileTest, UnwritablePathsAreIoErrorsNamingThePath) {
  // The parent folders do not exist, and save_report is expected to fail rather than create them.
  auto in_missing_dir =
      save_report(dir_ / "no" / "such" / "dir.txt", kReport1, LocalTime{2021, 1, 1, 0, 0, 0});
  ASSERT_FALSE(in_missing_dir.ok());
  EXPECT_EQ(in_missing_dir.error().code, ErrorCode::io);
  EXPECT_NE(in_missing_dir.error().message.find("dir.txt"), std::string::npos);

  // Here the path exists but is a folder, so the failure comes from the target itself and not from
  // a missing parent.
  auto a_directory = save_report(dir_, kReport1, LocalTime{2021, 1, 1, 0, 0, 0});
  ASSERT_FALSE(a_directory.ok());
  EXPECT_EQ(a_directory.error().code, ErrorCode::io);
}

}  // namespace
