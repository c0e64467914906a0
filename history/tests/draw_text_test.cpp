/*
 * Checks how draw records become Draw values at three levels: one line, a text of lines, and a
 * file whose bytes may be GBK or UTF-8. A line gives either a Draw or a LineProblem with its
 * Chinese reason. A text gathers good lines in draws and unreadable ones in rejected with their
 * line numbers, so one bad line costs no other; headers, blank lines and notes land in neither. A
 * file that is missing or cannot be decoded fails as a whole. The tables hold inputs with expected
 * results, and the TEST_P bodies compare them.
 */
#include <gtest/gtest.h>

#include "common/gbk.h"
#include "history/draw_text.h"
#include "history/history_problem.h"
#include "history/tests/temp_folder.h"

namespace numsieve::history {
namespace {

struct LineCase {
  std::string name;
  std::string line;
  std::string reason;  // empty when the line reads
  long long issue = 0;
  std::string date;
  int number = 0;
  int test = kNoTestNumber;  // the 试机号 read
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class DrawLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(DrawLine, ReadsOrNamesTheReason) {
  const auto& c = GetParam();
  auto d = parse_draw_line(c.line);
  // ASSERT, not EXPECT: the branches below rely on success and an empty reason going together. The
  // streamed text shows why a line that should read was refused.
  ASSERT_EQ(d.ok(), c.reason.empty()) << (d ? "" : d.error().chinese());
  if (d) {
    EXPECT_EQ(*d, (Draw{c.issue, c.date, c.number, c.test}));
  } else {
    ASSERT_NE(d.error().problem_as<LineProblem>(), nullptr);
    EXPECT_EQ(d.error().chinese(), c.reason);
  }
}

// Given when there are three digits but not in an accepted shape: 1-2,3 mixes two separators, and
// 12 3 splits the digits two and one. A wrong count of digits has its own reason.
const std::string kShape = "开奖号码写法无法识别（可写成 123、1 2 3、1,2,3 或 1-2-3）";

// How far a line is read depends on how its number is written. After 123 as one field, 9,0,3 stays
// unread; after 1 2 3 as single digits, the next three single digits are the 试机号, so 9 0 3 gives
// 903 but 4 5 is ignored. With a space, 123 456 is six digits and refused, while 123,456 in comma
// columns reads 123. Dates come out as yyyy-mm-dd (2026/12/5 as 2026-12-05) and must exist: 29
// February passes in 2024, not in 2026.
INSTANTIATE_TEST_SUITE_P(
    Forms, DrawLine,
    ::testing::Values(
        LineCase{"Plain", "2026338 123", "", 2026338, "", 123},
        LineCase{"LeadingZeros", "2026338 007", "", 2026338, "", 7},
        LineCase{"Spaced", "2026338 1 2 3", "", 2026338, "", 123},
        LineCase{"Commas", "2026338,1,2,3", "", 2026338, "", 123},
        LineCase{"CommaSpace", "2026338 1, 2, 3", "", 2026338, "", 123},
        LineCase{"Hyphens", "2026338 1-2-3", "", 2026338, "", 123},
        LineCase{"Tabs", "2026338\t2026-12-05\t123", "", 2026338, "2026-12-05", 123},
        LineCase{"DateSlashes", "2026338 2026/12/5 4 5 6", "", 2026338, "2026-12-05", 456},
        LineCase{"DateDots", "2026338 2026.1.9 4-5-6", "", 2026338, "2026-01-09", 456},
        LineCase{"DateDigits", "2026338 20261205 456", "", 2026338, "2026-12-05", 456},
        LineCase{"LeapDay", "2024060 2024-02-29 111", "", 2024060, "2024-02-29", 111},
        LineCase{"CsvQuoted", "\"2026338\",\"2026-12-05\",\"1,2,3\"", "", 2026338, "2026-12-05",
                 123},
        LineCase{"CsvTrailingComma", "2026338,2026-12-05,123,", "", 2026338, "2026-12-05", 123},
        LineCase{"ShortIssue", "26338 123", "", 26338, "", 123},
        LineCase{"NoIssue", "123 2026-12-05", "期号应为 5 到 9 位数字"},
        LineCase{"TextFirst", "第2026338期 123", "行首没有期号"},
        LineCase{"IssueTooLong", "1234567890 123", "期号应为 5 到 9 位数字"},
        LineCase{"NoNumber", "2026338 2026-12-05", "缺少开奖号码"},
        LineCase{"TwoDigits", "2026338 12", "开奖号码应为三个数字，这里有 2 个"},
        LineCase{"FourDigits", "2026338 1234", "开奖号码应为三个数字，这里有 4 个"},
        LineCase{"TwoNumbers", "2026338 123 456", "开奖号码应为三个数字，这里有 6 个"},
        LineCase{"Letter", "2026338 12a", "开奖号码含有数字以外的字符"},
        LineCase{"ExtraColumn", "2026338,2026-12-05,星期六,123", "开奖号码含有数字以外的字符"},
        LineCase{"MixedSeparators", "2026338 1-2,3", kShape},
        LineCase{"DigitPairs", "2026338 12 3", kShape},
        LineCase{"BadMonth", "2026338 2026-13-01 123", "日期无效：2026-13-01"},
        LineCase{"NoLeapDay", "2026338 2026-02-29 123", "日期无效：2026-02-29"},
        LineCase{"HalfDate", "2026338 2026-12 123", "日期无效：2026-12"},
        // Columns after the number (sales, prize pool, the test number) are
        // not looked at when the line is made of columns.
        LineCase{"CsvExtraColumn", "2026338,2026-12-05,123,45678901", "", 2026338, "2026-12-05",
                 123},
        LineCase{"CsvExtraColumns", "2026338,2026-12-05,123,456,销售额 1234 元", "", 2026338,
                 "2026-12-05", 123},
        LineCase{"CsvDigitColumnsThenMore", "2026338,1,2,3,99", "", 2026338, "", 123},
        LineCase{"TabsExtraColumn", "2026338\t2026-12-05\t4 5 6\t900", "", 2026338, "2026-12-05",
                 456},
        LineCase{"QuotedThenMore", "\"2026338\",\"1,2,3\",\"x\"", "", 2026338, "", 123},
        LineCase{"CsvTwoDigitsFirst", "2026338,12,3,4", "开奖号码应为三个数字，这里有 4 个"},
        LineCase{"FullWidthDigits", "２０２６３３８　１２３", "", 2026338, "", 123},
        LineCase{"FullWidthCommas", "2026338，2026－12－05，1，2，3", "", 2026338, "2026-12-05",
                 123},
        LineCase{"FullWidthLetter", "2026338 １２ａ", "开奖号码含有数字以外的字符"},
        // The free archives: the digits as three fields, the 试机号 as the
        // next three, then 机号, 球号 and sales, which are not looked at.
        LineCase{"Archive", "2026155 2026-06-14 4 0 9 9 0 3 1 1 106919648", "", 2026155,
                 "2026-06-14", 409, 903},
        LineCase{"ArchiveWithoutTestNumber", "2026155 2026-06-14 4 0 9 106919648", "", 2026155,
                 "2026-06-14", 409},
        LineCase{"ArchiveWithoutDate", "2026155 4 0 9 9 0 3", "", 2026155, "", 409, 903},
        LineCase{"ArchiveTabs", "2026155\t2026-06-14\t0\t0\t7\t1\t1\t1\t5", "", 2026155,
                 "2026-06-14", 7, 111},
        LineCase{"ArchiveCommas", "2026155,2026-06-14,4,0,9,9,0,3,1,1", "", 2026155, "2026-06-14",
                 409, 903},
        LineCase{"ArchiveFullWidth", "２０２６１５５　４　０　９　９　０　３", "", 2026155, "", 409,
                 903},
        LineCase{"DigitsThenAColumn", "2026338 1 2 3 4", "", 2026338, "", 123},
        LineCase{"DigitsThenTwoDigits", "2026338 1 2 3 4 5", "", 2026338, "", 123},
        // A number written whole keeps the columns after it unread.
        LineCase{"WholeNumberThenDigits", "2026338,123,9,0,3", "", 2026338, "", 123},
        LineCase{"TwoDigitFields", "2026338 2026-12-05 1 2", "开奖号码应为三个数字，这里有 2 个"},
        LineCase{"DigitThenPair", "2026338 1 23 4 5 6", "开奖号码应为三个数字，这里有 6 个"}),
    [](const auto& row) { return row.param.name; });

TEST(DrawText, HeaderCommentsBlankLinesAndLineNumbers) {
  // Six lines: the header, a draw, a blank, a note, a number of two digits and a draw with no line
  // break after it. The blank and the note are skipped yet counted, so the bad line is number 5,
  // and its text comes without the carriage return of its line end.
  const auto p = parse_draw_text(
      "期号,日期,开奖号码\r\n"
      "2026001,2026-01-01,123\r\n"
      "\r\n"
      "# a note\r\n"
      "2026002,2026-01-02,12\r\n"
      "2026003,2026-01-03,4 5 6");  // no final line break
  ASSERT_EQ(p.draws.size(), 2u);
  EXPECT_EQ(p.draws[0], (Draw{2026001, "2026-01-01", 123}));
  EXPECT_EQ(p.draws[1], (Draw{2026003, "2026-01-03", 456}));
  ASSERT_EQ(p.rejected.size(), 1u);
  EXPECT_EQ(p.rejected[0].line, 5);
  EXPECT_EQ(p.rejected[0].text, "2026002,2026-01-02,12");
}

// Archives repeat their header (a page or a year at a time), and a title
// may stand above it: a line naming the columns is no unreadable line,
// wherever it stands.
TEST(DrawText, AHeaderLineIsTakenWhereverItStands) {
  const auto p = parse_draw_text(
      "福彩3D 2026 年开奖结果\n"
      "期号 日期 开奖号\n"
      "2026001 2026-01-01 123\n"
      "期号,开奖日期,百位,十位,个位\n"
      "2026002,2026-01-02,4,5,6\n"
      "第 3 页\n");
  EXPECT_EQ(p.draws,
            (std::vector<Draw>{{2026001, "2026-01-01", 123}, {2026002, "2026-01-02", 456}}));
  ASSERT_EQ(p.rejected.size(), 1u);  // a line that names no column is listed
  EXPECT_EQ(p.rejected[0].line, 6);
  EXPECT_EQ(p.rejected[0].reason, "行首没有期号");
}

// A header that names its columns and no 试机号 among them: the digits
// after the number are something else, and are not read as a 试机号.
TEST(DrawText, AHeaderDecidesWhetherATestNumberIsRead) {
  // 6 and 2 are also the 和值 and 跨度 of 123, so the digits alone cannot settle what these columns
  // are. Without a header they are taken as the 试机号 621, a header naming 试机号 agrees, and one
  // naming other columns leaves the test number unset.
  const std::string line = "2026001 2026-01-01 1 2 3 6 2 1\n";
  EXPECT_EQ(parse_draw_text(line).draws.at(0).test_number, 621);
  EXPECT_EQ(parse_draw_text("期号 日期 百 十 个 试机号\n" + line).draws.at(0).test_number, 621);
  EXPECT_EQ(parse_draw_text("期号 日期 百 十 个 和值 跨度 奇数\n" + line).draws.at(0),
            (Draw{2026001, "2026-01-01", 123}));
}

TEST(DrawText, AFirstLineWithDigitsIsADrawNotAHeader) {
  const auto p = parse_draw_text("2026001 123\nissue date number\n");
  ASSERT_EQ(p.draws.size(), 1u);
  ASSERT_EQ(p.rejected.size(), 1u);  // a header is only taken on the first line
  EXPECT_EQ(p.rejected[0].line, 2);
}

// How the same text is stored. The mark is the UTF-8 one, so the rows set bom only where gbk is
// false.
struct FileCase {
  std::string name;
  bool gbk;
  bool bom;
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
class DrawFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(DrawFile, GbkAndUtf8ReadAlike) {
  const std::string utf8 = "期号 日期 号码\r\n2026001 2026-01-01 1 2 3\r\n第二期 456\r\n";
  std::string bytes = GetParam().gbk ? *utf8_to_gbk(utf8) : utf8;
  if (GetParam().bom) bytes = "\xEF\xBB\xBF" + bytes;
  testing::TempFolder dir;
  auto p = read_draw_file(dir.file("draws.txt", bytes).string());
  ASSERT_TRUE(p.ok()) << p.error().message;
  ASSERT_EQ(p->draws.size(), 1u);
  EXPECT_EQ(p->draws[0], (Draw{2026001, "2026-01-01", 123}));
  ASSERT_EQ(p->rejected.size(), 1u);
  EXPECT_EQ(p->rejected[0].text, "第二期 456");  // shown in UTF-8 whatever the file was
  EXPECT_EQ(p->rejected[0].reason, "行首没有期号");
}

INSTANTIATE_TEST_SUITE_P(Encodings, DrawFile,
                         ::testing::Values(FileCase{"Gbk", true, false},
                                           FileCase{"Utf8", false, false},
                                           FileCase{"Utf8WithMark", false, true}),
                         [](const auto& row) { return row.param.name; });

// What players paste from lottery sites, as whole files.
struct PastedCase {
  std::string name;
  std::string bytes;
  std::size_t draws;
  std::size_t rejected;
  Draw last;  // the last draw read
};
void PrintTo(const PastedCase& c, std::ostream* os) { *os << c.name; }
class PastedFile : public ::testing::TestWithParam<PastedCase> {};

TEST_P(PastedFile, Reads) {
  const PastedCase& c = GetParam();
  testing::TempFolder dir;
  auto p = read_draw_file(dir.file("draws.txt", c.bytes).string());
  ASSERT_TRUE(p.ok()) << p.error().message;
  EXPECT_EQ(p->draws.size(), c.draws);
  EXPECT_EQ(p->rejected.size(), c.rejected)
      << (p->rejected.empty() ? "" : p->rejected[0].reason + " " + p->rejected[0].text);
  // back() on an empty vector is undefined, so the test must stop here when nothing was read.
  ASSERT_FALSE(p->draws.empty());
  EXPECT_EQ(p->draws.back(), c.last);
}

// Takes only text that GBK can write, since the converted result is dereferenced directly.
std::string gbk(const std::string& utf8) { return *utf8_to_gbk(utf8); }

// Each row is a whole file with its own line ends. CR alone, CRLF and LF each end a line, also
// when mixed in one file; the full-width space and comma separate fields as the ASCII ones do; a
// sales column after a number written whole is passed over; and a bad line between two good ones
// costs neither of them.
INSTANTIATE_TEST_SUITE_P(
    Sites, PastedFile,
    ::testing::Values(
        PastedCase{"CsvWithSalesColumn",
                   "期号,开奖日期,开奖号码,销售额\r\n2026001,2026-01-01,123,45678901\r\n"
                   "2026002,2026-01-02,456,44556677\r\n",
                   2,
                   0,
                   {2026002, "2026-01-02", 456}},
        // A UTF-8 header whose digits would have made it a draw line once
        // read as GBK nonsense.
        PastedCase{"Utf8HeaderWithDigits",
                   "期号,日期,第1位,第2位,第3位\n2026001,2026-01-01,1,2,3\n",
                   1,
                   0,
                   {2026001, "2026-01-01", 123}},
        PastedCase{"GbkHeaderWithDigits",
                   gbk("期号,日期,第1位,第2位,第3位\n2026001,2026-01-01,1,2,3\n"),
                   1,
                   0,
                   {2026001, "2026-01-01", 123}},
        PastedCase{"Utf8ThatAlsoReadsAsGbk",
                   "期号,号码,备注\n2026001,123,一等\n",
                   1,
                   0,
                   {2026001, "", 123}},
        PastedCase{
            "CrOnlyLineEnds", "期号 号码\r2026001 123\r2026002 456\r", 2, 0, {2026002, "", 456}},
        PastedCase{
            "MixedLineEnds", "2026001 123\r\n2026002 456\r2026003 789\n", 3, 0, {2026003, "", 789}},
        PastedCase{"FullWidthDigits",
                   "期号　号码\n２０２６００１　１２３\n２０２６００２　４５６\n",
                   2,
                   0,
                   {2026002, "", 456}},
        PastedCase{"GbkFullWidth", gbk("２０２６００１，１，２，３\n"), 1, 0, {2026001, "", 123}},
        PastedCase{"OneBadLineAmongGood",
                   "2026001 123\n第二期 456\n2026003 789\n",
                   2,
                   1,
                   {2026003, "", 789}}),
    [](const auto& row) { return row.param.name; });

TEST(DrawText, LineNumbersCountEveryKindOfLineEnd) {
  // The four lines end in CR, CRLF, LF and CR. CRLF must count once: taken as two ends it would
  // push the last line from 4 to 5.
  const auto p = parse_draw_text("2026001 123\r2026002 12\r\n2026003 456\n2026004 7\r");
  ASSERT_EQ(p.rejected.size(), 2u);
  EXPECT_EQ(p.rejected[0].line, 2);
  EXPECT_EQ(p.rejected[1].line, 4);
  EXPECT_EQ(p.rejected[1].text, "2026004 7");
}

TEST(DrawFile, MissingFileAndUndecodableBytesAreErrors) {
  testing::TempFolder dir;
  // Only the path is made, no file is written; the message must name the file so that the player
  // can tell which one was not found.
  auto missing = read_draw_file((dir.path() / "none.txt").string());
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().message.find("none.txt"), std::string::npos);
  // The first line is a good draw, but 0x81 cannot begin a UTF-8 character and 0xFF cannot be the
  // second byte of a GBK one, so neither decoding fits and the whole file is refused with the
  // encoding code instead of being read in part.
  auto junk = read_draw_file(dir.file("junk.txt", "2026001 123\n\x81\xFF\xFE\n").string());
  ASSERT_FALSE(junk.ok());
  EXPECT_EQ(junk.error().code, ErrorCode::encoding);
}

}  // namespace
}  // namespace numsieve::history
