// numsieve-cli history import / list and backtest, through the same entry
// the program's main uses (run_command_line), on a store in a temporary
// folder.
#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "cli/history_import_command.h"
#include "common/gbk.h"
#include "common/testing/test_platform.h"
#include "history/history_store.h"
#include "history/published_draws.h"
#include "history/store_schema.h"

namespace numsieve::cli {
namespace {

namespace fs = std::filesystem;

// Runs the history, backtest, check and trend commands in-process and compares exit status,
// standard output and standard error with expected values. The fixture gives a test its own
// folder; file() writes an input there and run() turns an argument list into an Outcome holding
// what the command returned and printed. State passes from one command to the next through the
// database at db, so the order matters: an import has to come before the list, delete or backtest
// that relies on it. The parameterised suites build on the same fixture and take inputs and
// expected texts from tables, one of them with databases written directly through SQLite.
struct Outcome {
  int status;
  std::string out, err;
};

// GoogleTest constructs a new fixture object for each test, so tests do not see one another's
// draws. The constructor only chooses the path in db; the database file appears when a test
// imports into it or creates it itself.
class HistoryCli : public ::testing::Test {
 protected:
  HistoryCli() {
    static int counter = 0;
    // The process id keeps test processes that run at the same time apart, and the counter does
    // the same for the fixtures constructed within one process.
    dir = fs::temp_directory_path() /
          ("numsieve-cli-history-" + std::to_string(test_platform::process_id()) + "-" +
           std::to_string(counter++));
    fs::create_directories(dir);
    db = (dir / "h.db").string();
  }
  // This overload of remove_all throws when it fails, and a destructor is noexcept, so a folder
  // that cannot be emptied would end the whole test process. A test that changes permissions has
  // to put them back first.
  ~HistoryCli() override { fs::remove_all(dir); }

  // Binary mode keeps the bytes as given, which matters for GBK text and exact line ends. The
  // temporary stream is closed at the end of its statement, so the content is on disk before the
  // path is returned. Reusing a name replaces the earlier file.
  std::string file(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  Outcome run(std::vector<std::string> args) {
    // The views point into the strings of args, which is taken by value and so outlives the call
    // that reads them.
    std::vector<std::string_view> views(args.begin(), args.end());
    Outcome r{};
    r.status = run_command_line(views, r.out, r.err);
    return r;
  }

  fs::path dir;
  std::string db;
};

// Twelve consecutive issues whose digit sums are 6, 15, 4, 24, 0, 15, 6, 16, 6, 15, 6 and 24; the
// backtest figures further down follow from these. 000 and 024 also show that leading zeros
// survive storing and printing, so changing a number here changes expectations in several tests.
const std::string kTwelve =
    "2026001 123\n2026002 456\n2026003 112\n2026004 789\n2026005 000\n2026006 258\n"
    "2026007 330\n2026008 907\n2026009 141\n2026010 555\n2026011 024\n2026012 699\n";

TEST_F(HistoryCli, ImportListAndReimport) {
  const std::string f = file("d.txt", *utf8_to_gbk("期号 号码\n" + kTwelve + "第13期 123\n"));
  Outcome r = run({"history", "import", f, "--lottery", "3d", "--db", db});
  // Stored, but one line refused: the status says so.
  ASSERT_EQ(r.status, kSomeLinesRefused) << r.err;
  EXPECT_EQ(r.out,
            "福彩3D：读入 12 期，新增 12 期，已有 0 期，冲突 0 期，无法读取 1 行\n"
            "第 14 行：行首没有期号：第13期 123\n");
  // 2026012 is already stored as 699, so 996 is a conflict and the old number stays, while 2026013
  // is new and its 1-2-3 is read as 123. The options are written with an equals sign here, the
  // other accepted form.
  r = run({"history", "import", file("e.txt", "2026012 996\n2026013 1-2-3\n"), "--lottery=3d",
           "--db=" + db});
  ASSERT_EQ(r.status, kSomeLinesRefused) << r.err;  // a conflict is refused too
  EXPECT_EQ(r.out,
            "福彩3D：读入 2 期，新增 1 期，已有 0 期，冲突 1 期，无法读取 0 行\n"
            "期号 2026012：已存 699，文件中为 996，未覆盖\n");
  // Reading back the last two issues proves both halves of the import before: 699 was kept and
  // 2026013 was added.
  r = run({"history", "list", "--last", "2", "--lottery", "3d", "--db", db});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "福彩3D：2 期\n期号\t日期\t开奖号\n2026012\t\t699\n2026013\t\t123\n");
  r = run({"history", "list", "--db", db});  // both lotteries
  EXPECT_NE(r.out.find("排列3：0 期"), std::string::npos);
}

struct ImportCase {
  // Becomes the last part of the test's name, so it must be unique in its table and made of
  // letters, digits and underscores.
  std::string name;
  std::string first;   // imported first (empty: nothing)
  std::string second;  // the import whose status is checked
  int status;
  std::string out;  // in stdout
  std::string err;  // in stderr ("" : stderr empty)
};
// GoogleTest finds this overload through the namespace of the argument and uses it to print the
// parameter; without it a failure would show the raw bytes of the struct.
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }
class HistoryImportStatus : public HistoryCli, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(HistoryImportStatus, SaysWhatWasStored) {
  const ImportCase& c = GetParam();
  // The preparing import has to succeed completely, otherwise the second import would be judged
  // against a store in an unknown state.
  if (!c.first.empty()) {
    ASSERT_EQ(
        run({"history", "import", file("a.txt", c.first), "--lottery", "3d", "--db", db}).status,
        0);
  }
  const Outcome r =
      run({"history", "import", file("b.txt", c.second), "--lottery", "3d", "--db", db});
  EXPECT_EQ(r.status, c.status) << r.err;
  // A substring search, so a row needs to quote just the part of the output it is about. An empty
  // text is found in any output and would check nothing.
  EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
  if (c.err.empty()) {
    EXPECT_TRUE(r.err.empty()) << r.err;
  } else {
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
}

// One readable draw followed by 30 unreadable lines. The good draw makes this a partial import and
// not a failed one; ten of the bad lines are listed, which leaves the 20 that the expected text
// counts.
std::string many_bad_lines() {
  std::string s = "2026001 123\n";
  for (int i = 0; i < 30; ++i) s += "坏行 " + std::to_string(i) + "\n";
  return s;
}

// The rows separate three outcomes. Status 0 covers draws that are new or already stored with the
// same number; kSomeLinesRefused means something was stored although a line was unreadable or in
// conflict; 2 means that nothing was stored. One conflicting draw on its own therefore gives 2,
// but together with a new draw it gives kSomeLinesRefused.
INSTANTIATE_TEST_SUITE_P(
    Statuses, HistoryImportStatus,
    ::testing::Values(
        ImportCase{"EveryLineStored", "", "2026001 123\n2026002 456\n", 0, "新增 2 期", ""},
        ImportCase{"ReimportIsNoError", "2026001 123\n", "2026001 123\n", 0, "已有 1 期", ""},
        ImportCase{"SomeLinesUnreadable", "", "2026001 123\n第二期 456\n", kSomeLinesRefused,
                   "第 2 行：行首没有期号：第二期 456", ""},
        ImportCase{"SomeInConflict", "2026001 123\n", "2026001 321\n2026002 456\n",
                   kSomeLinesRefused, "期号 2026001：已存 123，文件中为 321，未覆盖", ""},
        ImportCase{"EveryDrawInConflict", "2026001 123\n", "2026001 321\n", 2, "冲突 1 期",
                   "nothing was stored"},
        ImportCase{"NothingReadable", "", "坏行\n", 2, "", "no draw could be read"},
        // The first ten refused lines with their reasons, then how many more.
        ImportCase{"ThirtyBadLines", "", many_bad_lines(), kSomeLinesRefused,
                   "……另有 20 行无法读取，未列出\n", ""}),
    [](const auto& row) { return row.param.name; });

// The free archives' layout, with its header: the number, the 试机号, and
// the columns after them not looked at; the trend chart shows the 试机号.
TEST_F(HistoryCli, TheArchiveLayoutIsReadWithItsTestNumber) {
  // The digits stand in separate columns: in the first row 4 0 9 is the drawn number, 9 0 3 the
  // test number, and 1 1 106919648 is ignored. The heading has seven names for eleven fields, so
  // the columns cannot be matched to it one to one.
  const std::string archive = file("3d.txt",
                                   "期号 日期 开奖号 试机号 机号 球号 销售额\n"
                                   "2026155 2026-06-14 4 0 9 9 0 3 1 1 106919648\n"
                                   "2026156 2026-06-15 1 1 2 0 5 5 2 1 101234567\n");
  const Outcome imported = run({"history", "import", archive, "--lottery", "3d", "--db", db});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "福彩3D：读入 2 期，新增 2 期，已有 0 期，冲突 0 期，无法读取 0 行\n");
  const Outcome trend = run({"trend", "--lottery", "3d", "--json", "--db", db});
  ASSERT_EQ(trend.status, 0) << trend.err;
  // The draws come oldest first. Numbers are JSON strings, which is what keeps the leading zero of
  // 055.
  const auto draws = nlohmann::json::parse(trend.out)["draws"];
  EXPECT_EQ(draws[0]["number"], "409");
  EXPECT_EQ(draws[0]["test_number"], "903");
  EXPECT_EQ(draws[1]["test_number"], "055");
  const Outcome text = run({"trend", "--lottery", "3d", "--db", db});
  EXPECT_NE(text.out.find("期号\t日期\t开奖号\t试机号\t百位"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("2026155\t2026-06-14\t409\t903\t"), std::string::npos) << text.out;
}

TEST_F(HistoryCli, ADamagedStoreIsRefusedAndKept) {
  std::string draws;
  // Issues 2020000 to 2020599 with numbers 100 to 699; starting at 100 gives three digits without
  // padding.
  for (int i = 0; i < 600; ++i)
    draws += std::to_string(2020000 + i) + " " + std::to_string(100 + i % 900) + "\n";
  ASSERT_EQ(run({"history", "import", file("d.txt", draws), "--lottery", "3d", "--db", db}).status,
            0);
  {
    // The inner block closes the stream, so the overwritten bytes reach the file before the next
    // command opens it.
    const auto size = fs::file_size(db);
    // Opening for both reading and writing keeps the existing content; output mode alone would
    // truncate the database to nothing.
    std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
    // 4096 is SQLite's default page size, so with that size the 64 bytes land on the start of the
    // last page. The file must be at least this long, because the subtraction is unsigned and
    // would wrap. Overwriting inside the file leaves its length unchanged.
    f.seekp(std::streamoff(size - 4096));
    f.write(std::string(64, '\xFF').data(), 64);
  }
  // Taken after the damage and before the import, so an equal size afterwards shows that the store
  // was not replaced by a new one or extended.
  const auto before = fs::file_size(db);
  const Outcome r =
      run({"history", "import", file("e.txt", "2030001 123\n"), "--lottery", "3d", "--db", db});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("damaged and was left as it is"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("restore it from a copy"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  ASSERT_TRUE(fs::exists(db));
  EXPECT_EQ(fs::file_size(db), before);
}

TEST_F(HistoryCli, AStoreInAReadOnlyFolderIsStillRead) {
  if (test_platform::permissions_do_not_apply())
    GTEST_SKIP() << "running as root: a folder's permissions do not stop root";
  ASSERT_EQ(
      run({"history", "import", file("d.txt", kTwelve), "--lottery", "3d", "--db", db}).status, 0);
  // Written while the folder still accepts new files; after the change of permissions file() could
  // not create it.
  const std::string more = file("e.txt", "2030001 123\n");
  // The permissions of the folder change, not those of the database. SQLite creates its journal
  // beside the database, so a folder that takes no new files is enough to stop a write.
  fs::permissions(dir, fs::perms(0555));
  const Outcome list = run({"history", "list", "--lottery", "3d", "--db", db});
  const Outcome import = run({"history", "import", more, "--lottery", "3d", "--db", db});
  // Both outcomes are collected first and checked after this line. A failing assertion placed
  // before it could leave the folder read-only, and the fixture's destructor could not empty it.
  fs::permissions(dir, fs::perms(0755));
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("福彩3D：12 期"), std::string::npos) << list.out;
  // Listing succeeds and still mentions on stderr that the store cannot be written, whereas the
  // import below fails with the same words. The next check makes sure that the cause is not
  // misreported as a foreign file.
  EXPECT_NE(list.err.find("cannot write " + db), std::string::npos) << list.err;
  EXPECT_EQ(list.err.find("not a history database"), std::string::npos) << list.err;
  EXPECT_EQ(import.status, 2);
  EXPECT_NE(import.err.find("cannot write " + db), std::string::npos) << import.err;
}

TEST_F(HistoryCli, BacktestJsonHasTheHandWorkedFigures) {
  ASSERT_EQ(
      run({"history", "import", file("d.txt", kTwelve), "--lottery", "pl3", "--db", db}).status, 0);
  // The scheme keeps the numbers whose digits add up to 6 or 15. There are 28 ordered triples with
  // sum 6 and 73 with sum 15, so 101 bets are placed per draw.
  const std::string scheme = file("s.json", R"({"checked": {"和值": ["6", "15"]}})");
  Outcome r = run({"backtest", scheme, "--lottery", "pl3", "--db", db, "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["totals"]["draws"], 12);
  // The hits are 123, 456, 258, 330, 141, 555 and 024, whose sums are 6 or 15.
  EXPECT_EQ(j["totals"]["hits"], 7);
  // 12 draws × 101 bets × 2 = 2424, and 7 hits × 1040 = 7280, which leaves 4856 net.
  EXPECT_EQ(j["totals"]["cost"], 2424);
  EXPECT_EQ(j["totals"]["prizes"], 7280);
  EXPECT_EQ(j["totals"]["net"], 4856);
  // The misses 112, 789 and 000, with sums 4, 24 and 0, follow one another; 907 and 699 are single
  // misses.
  EXPECT_EQ(j["totals"]["longest_miss_run"], 3);
  EXPECT_EQ(j["draws"][2]["number"], "112");
  EXPECT_EQ(j["draws"][2]["removed_by"], nlohmann::json::array({"和值"}));
  EXPECT_EQ(j["note"], "这是对过去开奖的记录，不是对未来的预测。");

  // The last three draws are 555, 024 and 699 with sums 15, 6 and 24: two hits out of three, at
  // the same 101 bets.
  r = run({"backtest", scheme, "--lottery", "pl3", "--db", db, "--last", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("合计：3 期，中 2 期，命中率 66.7%，平均注数 101.0\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("这是对过去开奖的记录，不是对未来的预测。\n"), std::string::npos);
}

struct ErrorCase {
  std::string name;
  // "DB" (no file yet), "EMPTY" (a store without draws), "SCHEME" and "BAD"
  // stand for files of the fixture.
  std::vector<std::string> args;
  std::string message;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
class HistoryCliErrors : public HistoryCli, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(HistoryCliErrors, ExitTwoWithOneLine) {
  const std::string scheme = file("s.json", "{}");
  const std::string bad = file("bad.txt", "no draws here\n1234567 12\n");
  const std::string empty = (dir / "empty.db").string();
  // Opening a path without a file creates an empty store. The returned temporary is destroyed at
  // the end of the statement, so the store is closed again before the command under test opens it.
  ASSERT_TRUE(history::HistoryStore::open(empty).ok());
  // An argument is replaced when it equals a placeholder as a whole. Others pass through
  // unchanged, so nothere.json and nothere.txt are looked up in the working directory and must not
  // exist there.
  std::vector<std::string> args;
  for (const auto& a : GetParam().args)
    args.push_back(a == "DB"       ? db
                   : a == "EMPTY"  ? empty
                   : a == "SCHEME" ? scheme
                   : a == "BAD"    ? bad
                                   : a);
  const Outcome r = run(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.out.empty()) << r.out;
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// Many rows contain two problems, since DB names a file that does not exist. As one line is
// allowed, they also fix which problem is reported: a wrong option, a missing lottery, a missing
// scheme or an unreadable import file comes before the missing store.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryCliErrors,
    ::testing::Values(
        ErrorCase{"NoLottery",
                  {"backtest", "SCHEME", "--db", "DB"},
                  "--lottery 3d or --lottery pl3 is required"},
        ErrorCase{"UnknownLottery",
                  {"backtest", "SCHEME", "--lottery", "ssq", "--db", "DB"},
                  "unknown lottery \"ssq\""},
        ErrorCase{"NoDraws",
                  {"backtest", "SCHEME", "--lottery", "3d", "--db", "EMPTY"},
                  "no draws of 3d stored"},
        ErrorCase{"NoStore",
                  {"backtest", "SCHEME", "--lottery", "3d", "--db", "DB"},
                  "h.db: no such history database"},
        ErrorCase{
            "ListWithoutStore", {"history", "list", "--db", "DB"}, "no such history database"},
        ErrorCase{"LotteryTwice",
                  {"history", "list", "--lottery", "3d", "--lottery", "pl3", "--db", "EMPTY"},
                  "history list: option --lottery is given twice"},
        ErrorCase{"JsonTwice",
                  {"backtest", "SCHEME", "--lottery", "3d", "--json", "--json", "--db", "EMPTY"},
                  "backtest: option --json is given twice"},
        ErrorCase{"BadLast",
                  {"backtest", "SCHEME", "--lottery", "3d", "--last", "0", "--db", "DB"},
                  "--last: \"0\""},
        ErrorCase{"UnknownOption",
                  {"history", "list", "--json", "--db", "DB"},
                  "unknown option \"--json\""},
        ErrorCase{"MissingScheme",
                  {"backtest", "nothere.json", "--lottery", "3d", "--db", "DB"},
                  "nothere.json"},
        ErrorCase{"MissingFile",
                  {"history", "import", "nothere.txt", "--lottery", "3d", "--db", "DB"},
                  "nothere.txt"},
        ErrorCase{"NothingReadable",
                  {"history", "import", "BAD", "--lottery", "3d", "--db", "DB"},
                  "no draw could be read (line 2: 开奖号码应为三个数字，这里有 2 个)"},
        ErrorCase{
            "UnknownSubcommand", {"history", "drop", "--db", "DB"}, "unknown subcommand \"drop\""},
        ErrorCase{"NoSubcommand", {"history"}, "give a subcommand"},
        ErrorCase{"DbIsAFolder", {"history", "list", "--db", "/"}, "/"},
        ErrorCase{"DeleteWithoutIssue",
                  {"history", "delete", "--lottery", "3d", "--db", "EMPTY"},
                  "history delete: --issue N or --issue N-M is required"},
        ErrorCase{
            "DeleteABackwardRange",
            {"history", "delete", "--lottery", "3d", "--issue", "2026009-2026001", "--db", "EMPTY"},
            "--issue: \"2026009-2026001\" is not an issue number N or a range N-M"},
        ErrorCase{"DeleteWithoutLottery",
                  {"history", "delete", "--issue", "2026001", "--db", "EMPTY"},
                  "history delete: --lottery 3d or --lottery pl3 is required"},
        ErrorCase{"DeleteWhatIsNotStored",
                  {"history", "delete", "--lottery", "pl3", "--issue", "2026001", "--db", "EMPTY"},
                  "empty.db: issue 2026001 of pl3 is not stored"},
        ErrorCase{"DeleteWithoutStore",
                  {"history", "delete", "--lottery", "3d", "--issue", "1", "--db", "DB"},
                  "h.db: no such history database"}),
    [](const auto& row) { return row.param.name; });

TEST_F(HistoryCli, DeleteRemovesTheDrawsAndSaysWhich) {
  ASSERT_EQ(
      run({"history", "import", file("d.txt", kTwelve), "--lottery", "3d", "--db", db}).status, 0);
  // The range includes both ends and may reach past the stored issues: of 2026010 to 2026099,
  // three exist and are removed, with their numbers printed.
  Outcome r =
      run({"history", "delete", "--lottery", "3d", "--issue", "2026010-2026099", "--db", db});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "福彩3D：删除 3 期\n期号 2026010：555\n期号 2026011：024\n期号 2026012：699\n");
  r = run({"history", "list", "--lottery", "3d", "--last", "1", "--db", db});
  EXPECT_EQ(r.out, "福彩3D：1 期\n期号\t日期\t开奖号\n2026009\t\t141\n");
  // Repeating the same range now matches nothing, which is an error and not a deletion of 0 draws.
  r = run({"history", "delete", "--lottery", "3d", "--issue", "2026010-2026099", "--db", db});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "numsieve-cli: " + db + ": no draw of 3d is stored from issue 2026010 to 2026099\n");
  // The player's file brings them back.
  r = run({"history", "import", file("d.txt", kTwelve), "--lottery", "3d", "--db", db});
  EXPECT_EQ(r.status, 0) << r.err;
  // The file holds all twelve draws: the three deleted ones count as new and the nine that
  // remained as already stored, so a deletion does not block a later import.
  EXPECT_NE(r.out.find("新增 3 期，已有 9 期"), std::string::npos) << r.out;
}

// A draw the vendor's list stored is corrected by the player's file, and the
// summary says so; the exit status is that of an import that stored all.
TEST_F(HistoryCli, AnImportCorrectsAListsDraw) {
  {
    // The store is opened in an inner block so that it is closed before the command opens the same
    // file.
    auto store = history::HistoryStore::open(db);
    ASSERT_TRUE(store.ok());
    const auto merged = history::merge_published_list(
        **store, history::Lottery::fc3d,
        "# numsieve draws 3d\n2026001 2026-01-01 999\n2026002 2026-01-02 456\n",
        history::list_rules("2026-01-05"));
    ASSERT_TRUE(merged.ok()) << merged.error().message;
  }
  // 2026001 differs from the stored 999 and is overwritten, while 2026002 agrees and counts as
  // already stored. In ImportListAndReimport a differing number is a conflict and stays, because
  // there the stored draw came from an earlier file: the origin of a draw decides.
  const Outcome r = run({"history", "import", file("d.txt", "2026001 123\n2026002 456\n"),
                         "--lottery", "3d", "--db", db});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "福彩3D：读入 2 期，新增 0 期，已有 1 期，改正自动更新的 1 期，冲突 0 期，无法读取 0 "
            "行\n期号 2026001：自动更新的 999 已改为文件中的 123\n");
}

// Stores the program did not write, through every command that reads one:
// exit status 2, one line naming what is wrong, the file as it was.
struct HostileCase {
  std::string name;
  std::string sql;    // run on a store of the program's own
  std::string words;  // in the line
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileStoreCli : public HistoryCli, public ::testing::WithParamInterface<HostileCase> {};

// Reads the whole file unchanged; the default-constructed iterator marks the end of the stream. A
// file that cannot be opened gives an empty string.
std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_P(HostileStoreCli, EveryReadingCommandRefusesIt) {
  {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    // Builds a store with both tables, the version number and one valid draw, so that the row's
    // SQL, run last, is the one thing that differs from a regular store.
    const std::string sql = history::table_sql(history::Lottery::fc3d, 2) + ";" +
                            history::table_sql(history::Lottery::pl3, 2) +
                            ";PRAGMA user_version = 2;"
                            "INSERT INTO draws_3d VALUES (2026001, '2026-01-01', 123, 1);" +
                            GetParam().sql;
    ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
  }
  // Taken after the connection is closed, so the snapshot holds everything SQLite wrote.
  const std::string before = bytes_of(db);
  const std::string scheme = file("s.json", "{}");
  const std::string numbers = file("n.txt", "123\n");
  const std::string draws = file("d.txt", "2026005 123\n");
  // Import and delete are in the list because they too have to read the store before changing it.
  // The commands run one after another on the same file, so a change made by one would show in the
  // final comparison.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"history", "list", "--db", db},
           {"backtest", scheme, "--lottery", "3d", "--db", db},
           {"check", numbers, "--lottery", "3d", "--db", db},
           {"trend", "--lottery", "3d", "--db", db},
           {"history", "import", draws, "--lottery", "3d", "--db", db},
           {"history", "delete", "--lottery", "3d", "--issue", "2026001", "--db", db}}) {
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(GetParam().words), std::string::npos) << r.err;
    // The closing newline is cut off and the rest must hold no control character. The cast is
    // needed because char may be signed: the bytes of Chinese text would then be negative and
    // count as less than 0x20.
    for (const char c : r.err.substr(0, r.err.size() - 1))
      EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << r.err;
  }
  // Comparing inside EXPECT_TRUE makes a failure print this short message instead of the contents
  // of two databases.
  EXPECT_TRUE(bytes_of(db) == before) << "the store was changed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileStoreCli,
    ::testing::Values(
        HostileCase{
            "EndlessView",
            "CREATE VIEW endless AS WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
            "FROM c) SELECT n FROM c;",
            ": not a history database of this program (it holds the view \"endless\""},
        HostileCase{"NumberPast999",
                    "PRAGMA ignore_check_constraints = ON;"
                    "INSERT INTO draws_3d VALUES (2026002, '', 5000, 1);",
                    ": a stored draw of 3d is out of range (issue 2026002: number \"5000\")"},
        HostileCase{"EscapeInADate",
                    "INSERT INTO draws_3d VALUES (2026002, '2026' || char(27) || '[2J' || "
                    "char(10), 1, 1);",
                    "(issue 2026002: date \"2026\\x1B[2J\\x0A\")"}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace numsieve::cli
