// numsieve-cli ledger add / list / settle / remove / export: the 投注记录 on
// a store in a temporary folder, its figures against check --play of the
// same numbers, its files read back, and one line for each bad input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "common/gbk.h"
#include "common/testing/test_platform.h"

namespace numsieve::cli {
namespace {

namespace fs = std::filesystem;

// Drives whole ledger command lines in-process through run_command_line and checks the exit
// status, stdout and stderr that come back. The LedgerCli fixture gives each test a private
// folder, a file of numbers and a store path, and its run() adds that path to every command, so
// commands run one after another in a test share one store. The order of calls therefore matters:
// a bet gets its number from the ones recorded before it, and a draw must be imported before a bet
// can settle. LedgerErrors reuses the fixture to feed bad command lines from a table.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Only the path of the store is set here; the database file comes into being when a command of the
// test creates it. The error case "list_without_store" depends on that.
class LedgerCli : public ::testing::Test {
 protected:
  LedgerCli() {
    // The process id keeps apart test programs running at once, the counter keeps apart fixtures
    // built in one process.
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("numsieve-cli-ledger-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir);
    db = (dir / "h.db").string();
    // file() writes into dir, so this has to follow create_directories. The five numbers are
    // chosen for their shapes: 123 and 321 share their digits, 112 has a pair, 111 is a triple,
    // 456 has three different digits.
    numbers = file("bets.txt", "我的号码：123 321 112 111 456\n");
  }
  ~LedgerCli() override { fs::remove_all(dir); }

  // Binary mode keeps the bytes as given, with no line-end translation. The temporary stream is
  // closed at the end of its statement, so the file is complete before its path is handed to a
  // command.
  std::string file(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  Outcome run(std::vector<std::string> args) {
    // Callers leave --db out; it is added last, behind all other arguments.
    args.push_back("--db");
    args.push_back(db);
    // The views point into args, so they are built only after the last push_back, which could move
    // the strings.
    std::vector<std::string_view> views(args.begin(), args.end());
    Outcome r;
    r.status = run_command_line(views, r.out, r.err);
    return r;
  }

  fs::path dir;
  std::string db, numbers;
};

// Recorded before the draws, settled by their import; the figures are
// those of check --play for the same numbers on the same draw.
TEST_F(LedgerCli, BetsAreRecordedSettledByTheImportAndListed) {
  // 组选 ignores the order of digits: 123 and 321 become one bet, 112 and 456 one each, and 111
  // cannot be bought. That is 3 bets, at 2 元 and 5 times: 3 × 2 × 5 = 30 元.
  const Outcome a = run({"ledger", "add", numbers, "--lottery", "3d", "--issue", "2026155",
                         "--play", "组选", "--multiple", "5"});
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, "已记下第 1 笔：福彩3D 第 2026155 期，组选 3 注，5 倍，投入 30 元\n");
  ASSERT_EQ(
      run({"ledger", "add", numbers, "--lottery", "pl3", "--issue", "2026155", "--play", "直选"})
          .status,
      0);
  const std::string draws = file("3d.txt", "2026155 2026-06-14 2 3 1 9 0 3\n");
  // Only the 3d bet settles, hence 1 笔: the pl3 bet names the same issue number but belongs to the
  // other lottery, whose draw is not imported.
  const Outcome imported = run({"history", "import", draws, "--lottery", "3d"});
  EXPECT_EQ(
      imported.out,
      "福彩3D：读入 1 期，新增 1 期，已有 0 期，冲突 0 期，无法读取 0 行；投注记录结算 1 笔\n");
  const Outcome listed = run({"ledger", "list", "--json"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  const auto j = nlohmann::json::parse(listed.out);
  ASSERT_EQ(j["bets"].size(), 2u);
  const auto& first = j["bets"][0];
  EXPECT_EQ(first["settled"], true);
  EXPECT_EQ(first["draw"], "231");
  // The draw 231 has the digits of 123, so one of the three bets wins: 173 元 × 5 = 865, and 865 -
  // 30 = 835 profit.
  EXPECT_EQ(first["prize"], 865);
  EXPECT_EQ(first["profit"], 835);
  EXPECT_EQ(first["source"], "号码：bets.txt");
  EXPECT_EQ(j["bets"][1]["settled"], false);
  EXPECT_EQ(j["totals"]["open"], 1);
  // The open pl3 bet cost 10 元, yet the total stays at 835: a bet enters the profit only once it
  // is settled.
  EXPECT_EQ(j["totals"]["profit"], 835);
  // The same numbers, play and multiple go through check, so that the ledger and check cannot
  // drift apart in how they count cost, prize and hits.
  const Outcome check = run({"check", numbers, "--lottery", "3d", "--issue", "2026155", "--play",
                             "组选", "--multiple", "5", "--json"});
  const auto c = nlohmann::json::parse(check.out)["totals"];
  EXPECT_EQ(c["cost"], first["cost"]);
  EXPECT_EQ(c["prize"], first["prize"]);
  EXPECT_EQ(c["hits"], first["hits"]);
  // Nothing left to settle; a bet for a stored draw is settled at once.
  EXPECT_EQ(run({"ledger", "settle"}).out, "投注记录：结算 0 笔\n");
  // None of the five numbers is 231 in that order, so all 5 × 2 = 10 元 are lost. The bet is number
  // 3, and the second line of output reports its result without another import or settle.
  const Outcome late =
      run({"ledger", "add", numbers, "--lottery", "3d", "--issue", "2026155", "--play", "直选"});
  EXPECT_EQ(late.out,
            "已记下第 3 笔：福彩3D 第 2026155 期，直选 5 注，投入 10 元\n"
            "福彩3D 第 2026155 期开奖 231：第 3 笔 直选 5 注，没有中奖，盈亏 -10 元\n");
  const Outcome text = run({"ledger", "list", "--lottery", "pl3"});
  EXPECT_TRUE(text.out.starts_with("投注记录：1 笔（已开奖 0 笔，未开奖 1 笔）\n")) << text.out;
  // Bet 2 is the pl3 one recorded above. Removing it a second time must fail, as the number is no
  // longer in the store.
  const Outcome removed = run({"ledger", "remove", "2"});
  EXPECT_EQ(removed.out, "已删除第 2 笔：排列3 第 2026155 期，直选 5 注，投入 10 元\n");
  EXPECT_EQ(run({"ledger", "remove", "2"}).status, 2);
}

// The table written as CSV, XLSX (read back by a reader of its own) and
// the GBK text the page saves.
TEST_F(LedgerCli, ExportWritesTheTableInEachForm) {
  ASSERT_EQ(
      run({"ledger", "add", numbers, "--lottery", "3d", "--issue", "2026155", "--play", "组六"})
          .status,
      0);
  // Taken before the exports, as the expected content of the text file further down.
  const Outcome text = run({"ledger", "list"});
  // The ending of the name goes with the form written: .csv gives CSV, .xlsx a workbook, and the
  // .out name here the GBK text.
  const fs::path csv = dir / "bets.csv", txt = dir / "bets.txt.out", xlsx = dir / "bets.xlsx";
  EXPECT_EQ(run({"ledger", "export", "--out", csv.string()}).status, 0);
  EXPECT_EQ(run({"ledger", "export", "--out", txt.string()}).status, 0);
  std::ifstream in(csv, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_TRUE(
      bytes.starts_with("\xEF\xBB\xBF投注记录：1 笔（已开奖 0 笔，未开奖 1 笔）\r\n\r\n"
                        "编号,彩种,期号,玩法,"))
      << bytes;
  std::ifstream gbk_in(txt, std::ios::binary);
  const std::string gbk{std::istreambuf_iterator<char>(gbk_in), {}};
  // The text export is the output of ledger list with each \n turned into \r\n and then converted
  // to GBK, so the expected bytes are built the same way.
  std::string crlf;
  for (char ch : text.out) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  EXPECT_EQ(gbk, *utf8_to_gbk(crlf));
  const Outcome x = run({"ledger", "export", "--out", xlsx.string()});
  ASSERT_EQ(x.status, 0) << x.err;
  // The skip stands after the CSV and text checks and after the workbook's exit status, so those
  // count on every system; only reading the workbook back needs python3.
  if (!test_platform::can_start_linux_tools() || !fs::exists("/usr/bin/python3"))
    GTEST_SKIP() << "no system python3 to read the workbook";
  FILE* pipe =
      ::popen(("/usr/bin/python3 " NUMSIEVE_READ_XLSX " '" + xlsx.string() + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string read;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) read.append(buf, n);
  // The reader must itself end with status 0, or what it printed is not parsed.
  ASSERT_EQ(::pclose(pipe), 0);
  // Rows count from 0: the title, an empty row and the column heads come first, so the first bet
  // is row 3.
  const auto rows = nlohmann::json::parse(read)["sheets"][0]["rows"];
  EXPECT_EQ(rows[0][0], "投注记录：1 笔（已开奖 0 笔，未开奖 1 笔）");
  EXPECT_EQ(rows[3][2], 2026155);  // a number, not a text
  EXPECT_EQ(rows[3][6], 4);        // 组六 123 and 456: two bets, 4 元
  EXPECT_EQ(rows[3][7], "未开奖");
}

struct BadCase {
  const char* name;
  std::vector<std::string> args;  // "@numbers", "@words", "@six" stand for the fixture's files
  std::string message;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
// LedgerCli is a plain fixture without parameters, so the parameter comes in through
// WithParamInterface beside it.
class LedgerErrors : public LedgerCli, public ::testing::WithParamInterface<BadCase> {};

TEST_P(LedgerErrors, ExitTwoWithOneLine) {
  const std::string words = file("words.txt", "no numbers here");
  const std::string six = file("six.txt", "123 456");
  std::vector<std::string> args;
  // The files' paths are known only once the fixture has made its folder, so the table holds
  // placeholders that are replaced here; any other word passes unchanged.
  for (const std::string& a : GetParam().args)
    args.push_back(a == "@numbers" ? numbers : a == "@words" ? words : a == "@six" ? six : a);
  const Outcome o = run(args);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  // The message is looked for inside stderr, not compared whole, so a row may give just the
  // telling part, such as a file name.
  EXPECT_NE(o.err.find(GetParam().message), std::string::npos) << o.err;
}

// In "nothing_to_buy" neither 123 nor 456 has a pair, so 组三 leaves no bet at all and the command
// fails instead of recording an empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LedgerErrors,
    ::testing::Values(
        BadCase{"no_play",
                {"ledger", "add", "@numbers", "--lottery", "3d", "--issue", "2026155"},
                "--play 直选, 组选, 组三 or 组六 is required"},
        BadCase{"no_issue",
                {"ledger", "add", "@numbers", "--lottery", "3d", "--play", "直选"},
                "--issue N (one issue) is required"},
        BadCase{"issue_range",
                {"ledger", "add", "@numbers", "--lottery", "3d", "--issue", "2026155-2026156",
                 "--play", "直选"},
                "--issue N (one issue) is required"},
        BadCase{"nothing_to_buy",
                {"ledger", "add", "@six", "--lottery", "3d", "--issue", "2026155", "--play", "组三",
                 "--multiple", "2"},
                "ledger add: none of the 2 numbers can be bought as group-three (组三)"},
        BadCase{
            "no_numbers",
            {"ledger", "add", "@words", "--lottery", "3d", "--issue", "2026155", "--play", "直选"},
            "words.txt"},
        BadCase{"short_issue",
                {"ledger", "add", "@numbers", "--lottery", "3d", "--issue", "12", "--play", "直选"},
                "\"12\" is not an issue number"},
        BadCase{"list_without_store", {"ledger", "list"}, "h.db"},
        BadCase{"export_without_out", {"ledger", "export"}, "--out FILE is required"},
        BadCase{"remove_not_a_number", {"ledger", "remove", "x"}, "\"x\" is not the number"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace numsieve::cli
