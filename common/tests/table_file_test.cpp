// Tables as spreadsheet programs open them: the rows of a saved table's
// text, the CSV bytes, and the XLSX workbook read back by a reader of its
// own (the system's Python, zipfile and xml only: read_xlsx.py).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "common/storage_problem.h"
#include "common/table_file.h"
#include "common/testing/test_platform.h"
#include "common/xlsx_file.h"

namespace numsieve {
namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path path;
  Folder() : path(test_platform::make_scratch_folder("numsieve-table-")) {}
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

std::string bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TableOfText, RowsAreLinesAndCellsAreBetweenTabs) {
  const Table t = table_of_text("对奖：福彩3D\n\n期号\t日期\t开奖号\r\n2026001\t\t007\n", "对奖");
  EXPECT_EQ(t.name, "对奖");
  EXPECT_EQ(t.rows, (std::vector<std::vector<std::string>>{
                        {"对奖：福彩3D"}, {}, {"期号", "日期", "开奖号"}, {"2026001", "", "007"}}));
  EXPECT_TRUE(table_of_text("", "x").rows.empty());
}

struct NumberCase {
  const char* cell;
  bool number;
};
class WholeNumberCell : public ::testing::TestWithParam<NumberCase> {};
TEST_P(WholeNumberCell, OnlyWholeNumbersWithoutLeadingZeros) {
  EXPECT_EQ(whole_number_cell(GetParam().cell), GetParam().number) << GetParam().cell;
}
INSTANTIATE_TEST_SUITE_P(Cells, WholeNumberCell,
                         ::testing::Values(NumberCase{"2026155", true}, NumberCase{"0", true},
                                           NumberCase{"-360", true}, NumberCase{"+1920", true},
                                           NumberCase{"007", false}, NumberCase{"12.5%", false},
                                           NumberCase{"", false}, NumberCase{"-", false},
                                           NumberCase{"1234567890123456", false},
                                           NumberCase{"1 2", false}, NumberCase{"中", false}));

TEST(CsvBytes, UnicodeWithAMarkCrLfAndQuotesWhereNeeded) {
  const Table t{"x", {{"期号", "a,b", "say \"hi\""}, {}, {"007", " x", "two\nlines"}}};
  EXPECT_EQ(csv_bytes(t),
            "\xEF\xBB\xBF期号,\"a,b\",\"say \"\"hi\"\"\"\r\n\r\n007,\" x\",\"two\nlines\"\r\n");
}

TEST(TableFormat, ToldByTheSuffix) {
  EXPECT_EQ(table_format_of("a/b.csv"), TableFormat::csv);
  EXPECT_EQ(table_format_of("表.XLSX"), TableFormat::xlsx);
  EXPECT_EQ(table_format_of("b.txt"), TableFormat::gbk_text);
  EXPECT_EQ(table_format_of("b"), TableFormat::gbk_text);
  EXPECT_EQ(table_format_of("b.xlsx.txt"), TableFormat::gbk_text);
}

// What the independent reader makes of `path`: its JSON, or "" when it
// refused the file (exit status 1).
std::string read_back(const fs::path& path) {
  const std::string command =
      "/usr/bin/python3 " NUMSIEVE_READ_XLSX " '" + path.string() + "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  return ::pclose(pipe) == 0 ? out : "";
}

// Without the reader: the workbook is a ZIP archive whose parts (stored by
// name) include the sheet and the shared texts, the texts in UTF-8.
TEST(XlsxFile, IsAnArchiveOfTheWorkbooksParts) {
  if (!load_xlsx_library().empty()) GTEST_SKIP() << load_xlsx_library();
  Folder dir;
  const fs::path path = dir.path / u8"表.xlsx";
  ASSERT_TRUE(write_xlsx(path, Table{"对奖", {{"期号", "2026001"}}}).ok());
  const std::string bytes = bytes_of(path);
  EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
  for (const char* part : {"xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"})
    EXPECT_NE(bytes.find(part), std::string::npos) << part;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1)
      << "no temporary left beside it";
}

class Xlsx : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_platform::can_start_linux_tools() || !fs::exists("/usr/bin/python3"))
      GTEST_SKIP() << "no system python3 to read it back";
    if (!load_xlsx_library().empty()) GTEST_SKIP() << load_xlsx_library();
  }
  Folder dir;
};

TEST_F(Xlsx, ReadsBackCellForCellNumbersAsNumbers) {
  const Table t{"对奖",
                {{"对奖：福彩3D，第 2026001 期"},
                 {},
                 {"期号", "开奖号", "盈亏"},
                 {"2026001", "007", "-360"},
                 {"2026002", "", "+1920"},
                 {"x,\"y\""}}};
  const fs::path path = dir.path / "t.xlsx";
  ASSERT_TRUE(write_xlsx(path, t).ok());
  EXPECT_EQ(read_back(path),
            "{\"sheets\": [{\"name\": \"对奖\", \"rows\": [[\"对奖：福彩3D，第 2026001 期\"], [], "
            "[\"期号\", \"开奖号\", \"盈亏\"], [2026001, \"007\", -360], [2026002, null, 1920], "
            "[\"x,\\\"y\\\"\"]]}]}");
}

TEST_F(Xlsx, ASheetNameTheFormatRefusesIsMadeFit) {
  const fs::path path = dir.path / "t.xlsx";
  ASSERT_TRUE(write_xlsx(path, Table{"a/b:[c]*?" + std::string(40, 'x'), {{"1"}}}).ok());
  EXPECT_NE(read_back(path).find("\"name\": \"a_b__c___" + std::string(22, 'x') + "\""),
            std::string::npos)
      << read_back(path);
}

// The workbook is written beside and renamed over: a failure leaves the old
// file, and nothing else is left in the folder.
TEST_F(Xlsx, AFailureLeavesTheOldFile) {
  const fs::path path = dir.path / "t.xlsx";
  std::ofstream(path) << "old";
  Table huge{"x", {}};
  huge.rows.resize(kXlsxMostRows + 1);
  const auto r = write_xlsx(path, huge);
  ASSERT_FALSE(r.ok());
  const auto* p = r.error().problem_as<XlsxProblem>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->fault, XlsxFault::too_large);
  EXPECT_EQ(bytes_of(path), "old");
  const auto long_cell = write_xlsx(path, Table{"x", {{std::string(40000, 'a')}}});
  ASSERT_FALSE(long_cell.ok());
  EXPECT_EQ(long_cell.error().problem_as<XlsxProblem>()->fault, XlsxFault::library_failed)
      << long_cell.error().message;
  EXPECT_EQ(bytes_of(path), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
  // A link is not written through.
  std::error_code no_links;
  fs::create_symlink(path, dir.path / "link.xlsx", no_links);
  if (no_links) return;  // a system without symbolic links here
  const auto linked = write_xlsx(dir.path / "link.xlsx", Table{"x", {{"1"}}});
  ASSERT_FALSE(linked.ok());
  EXPECT_NE(linked.error().problem_as<StorageProblem>(), nullptr);
}

// Every kind in both languages; the Chinese holds no English word outside
// the quoted path and the library's file name.
TEST(XlsxProblem, EveryFaultHasWordsInBothLanguages) {
  for (int f = 0; f <= int(XlsxFault::too_large); ++f) {
    XlsxProblem p{static_cast<XlsxFault>(f), "/home/p/表.xlsx",
                  "无法载入 libxlsxwriter.so.4（系统里没有这个库，或者它无法使用），请安装它后重试",
                  3, 2000000};
    if (p.fault == XlsxFault::library_failed) p.detail = "Error creating output xlsx file.";
    const std::string en = english(p), zh = chinese(p);
    EXPECT_TRUE(en.starts_with("cannot write /home/p/表.xlsx: ")) << en;
    EXPECT_TRUE(zh.starts_with("无法保存表格“/home/p/表.xlsx”：")) << zh;
    std::string rest = std::regex_replace(zh, std::regex("“[^”]*”|libxlsxwriter\\.so\\.4"), "");
    EXPECT_FALSE(std::regex_search(rest, std::regex("[A-Za-z]{2,}"))) << zh;
  }
}

}  // namespace
}  // namespace numsieve
