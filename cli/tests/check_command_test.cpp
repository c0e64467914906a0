// numsieve-cli check (对奖): the table on a store in a temporary folder, the
// same bytes as the window saves, and one line for each bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "common/gbk.h"
#include "common/testing/test_platform.h"
#include "history/history_store.h"
#include "history/prize_check.h"
#include "history/prize_check_text.h"
#include "scheme/given_file.h"

namespace numsieve::cli {
namespace {

namespace fs = std::filesystem;

// The status starts at -1, so an outcome that was never filled in cannot pass for a successful 0.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// LF to CR LF, as the saved files break their lines.
std::string results_crlf(const std::string& text) {
  // Expects bare LF: a text that already has CR LF would come out with two CRs before each LF.
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Binary mode keeps CR LF as written on platforms that would otherwise translate it, which the
// byte comparisons depend on. A file that cannot be opened reads as an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own folder with a small 3d store and a number list, and two ways to run a
// command: run() calls the command line inside this process, run_program() starts the built
// executable.
class CheckCli : public ::testing::Test {
 protected:
  CheckCli() {
    // The process id separates test programs running at the same time, the counter the fixtures
    // within one process, so no two tests share a folder.
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("numsieve-cli-check-" + std::to_string(test_platform::process_id()) + "-" +
           std::to_string(counter++));
    fs::create_directories(dir);
    db = (dir / "h.db").string();
    // The store is a local of the constructor and is closed when it ends, so the command under
    // test opens the file afresh.
    auto store = history::HistoryStore::open(db);
    EXPECT_TRUE(store.ok());
    // One draw of each shape: 123 has three different digits (组六), 112 a pair (组三), 999 three
    // alike (豹子). Expected figures throughout the tests rest on these three rows.
    const std::vector<history::Draw> draws = {
        {2026001, "2026-01-01", 123}, {2026002, "2026-01-02", 112}, {2026003, "2026-01-03", 999}};
    EXPECT_TRUE((*store)->merge(history::Lottery::fc3d, draws).ok());
    // Written in GBK, with a heading, mixed separators and 999 twice. It yields four distinct
    // numbers, 123, 321, 121 and 999, and one repeat.
    list = file("list.txt", *utf8_to_gbk("我的号码：123 321，121 999 999\r\n"));
  }
  ~CheckCli() override { fs::remove_all(dir); }

  std::string file(const std::string& name, const std::string& bytes) {
    // The temporary stream is destroyed at the end of this statement, so the bytes are on file
    // before the path is handed out.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  Outcome run(std::vector<std::string> args) {
    // The views point into args, which is taken by value and outlives the call below.
    std::vector<std::string_view> views(args.begin(), args.end());
    Outcome r;
    r.status = run_command_line(views, r.out, r.err);
    return r;
  }
  // The built program, for what main adds: the exit status and the streams.
  Outcome run_program(const std::vector<std::string>& args) {
    test_platform::ChildRun run;
    // The program's own path comes first here, whereas run() starts directly with the command
    // name.
    run.argv = {NUMSIEVE_CLI_PATH};
    run.argv.insert(run.argv.end(), args.begin(), args.end());
    // Both streams go to files in the fixture's folder and are read after the child has ended. A
    // second run in the same test writes to the same two files, so each outcome is copied into
    // strings first.
    run.out = dir / "out";
    run.err = dir / "err";
    Outcome o;
    o.status = test_platform::run_child(run);
    o.out = slurp(run.out);
    o.err = slurp(run.err);
    return o;
  }

  fs::path dir;
  std::string db;
  std::string list;
};

TEST_F(CheckCli, PrintsTheWindowsTableAndItsSavedBytes) {
  const Outcome text = run({"check", list, "--lottery", "3d", "--last", "3", "--db", db});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.err, "");
  // The expected table is built by calling the core functions on the same file, which checks that
  // the command passes its options through correctly. These draws must stay equal to the
  // fixture's.
  const auto parsed = scheme::listed_numbers_of_file(list, std::nullopt);
  ASSERT_TRUE(parsed.ok());
  const std::vector<history::Draw> draws = {
      {2026001, "2026-01-01", 123}, {2026002, "2026-01-02", 112}, {2026003, "2026-01-03", 999}};
  const history::PrizeCheck check = history::check_numbers(history::check_list(*parsed), draws);
  EXPECT_EQ(text.out, history::prize_check_text(check, history::Lottery::fc3d, {0, 3}));
  // A row spelled out by hand, so the test does not rest on the core alone: 121 is an arrangement
  // of 112, which makes no direct hit, one 组三 hit and 346 in prizes.
  EXPECT_NE(text.out.find("2026002\t2026-01-02\t112\t组三\t0\t1\t0\t0\t346\t121\n"),
            std::string::npos);

  // Also covers the --option=value spelling. With GBK the output must equal the bytes of the saved
  // file.
  const Outcome gbk =
      run({"check", list, "--lottery=3d", "--last=3", "--encoding", "gbk", "--db", db});
  ASSERT_EQ(gbk.status, 0);
  EXPECT_EQ(gbk.out, *history::prize_check_file(check, history::Lottery::fc3d, {0, 3}));
}

TEST_F(CheckCli, OneIssueTheLatestByDefaultAndJson) {
  const Outcome one = run({"check", list, "--lottery", "3d", "--issue", "2026002", "--db", db});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_TRUE(one.out.starts_with("对奖：福彩3D，第 2026002 期\n")) << one.out;
  // With neither --issue nor --last the check covers one draw, the newest stored.
  const Outcome latest = run({"check", list, "--lottery", "3d", "--db", db});
  ASSERT_EQ(latest.status, 0) << latest.err;
  EXPECT_NE(latest.out.find("最近 1 期（2026003 – 2026003）"), std::string::npos) << latest.out;

  const Outcome json = run({"check", list, "--lottery", "3d", "--last", "2", "--json", "--db", db});
  ASSERT_EQ(json.status, 0) << json.err;
  const auto j = nlohmann::json::parse(json.out);
  // Five numbers are listed, but 999 counts once: four numbers and one repeat.
  EXPECT_EQ(j["numbers"], 4);
  EXPECT_EQ(j["repeats"], 1);
  EXPECT_EQ(j["draws"][0]["number"], "112");
  EXPECT_EQ(j["draws"][0]["group_three_hits"], 1);
  EXPECT_EQ(j["draws"][1]["matching"], nlohmann::json({"999"}));
  // The last two draws are 112 and 999. 999 is hit directly for 1040, 112 through 121 for 346. The
  // cost is 2 draws x 4 numbers x 2 yuan = 16.
  EXPECT_EQ(j["totals"]["direct_prize"], 1040);
  EXPECT_EQ(j["totals"]["group_prize"], 346);
  EXPECT_EQ(j["totals"]["direct_cost"], 2 * 4 * 2);
}

// --play: the list priced as it was bought, one play and a 倍数; the same
// figures as the as-bought check of the core, and its GBK file.
TEST_F(CheckCli, AsBoughtOnePlayAndAMultiple) {
  const Outcome text = run({"check", list, "--lottery", "3d", "--last", "3", "--play", "组选",
                            "--multiple", "2", "--db", db});
  ASSERT_EQ(text.status, 0) << text.err;
  // 321 is the same 组选 bet as 123 and 999 cannot be bought that way, which leaves 2 bets: 2 x 2
  // yuan x 2倍 = 8 a draw, 24 for three. Prizes are doubled as well: 173 x 2 = 346 and 346 x 2 =
  // 692, together 1038, and 1038 - 24 = 1014.
  EXPECT_EQ(text.out,
            "对奖：福彩3D，最近 3 期（2026001 – 2026003），按组选投注，2 倍\n"
            "号码 4 个：组选 2 注，每期 8 元（1 个号码不能按组选买（豹子），未计；1 个号码是前面"
            "号码的另一种排列，与它同为一注；另有 1 个重复的号码，只算一注）\n"
            "奖金：组三 346 元，组六 173 元，按 2 倍；每注 2 元\n"
            "\n"
            "期号\t日期\t开奖号\t形态\t中奖注数\t奖金\t中奖的号码\n"
            "2026001\t2026-01-01\t123\t组六\t1\t346\t123\n"
            "2026002\t2026-01-02\t112\t组三\t1\t692\t121\n"
            "2026003\t2026-01-03\t999\t豹子\t0\t0\t\n"
            "\n"
            "合计：3 期，投入 24 元，中 2 注，奖金 1038 元，盈亏 +1014 元\n");
  const Outcome gbk = run({"check", list, "--lottery", "3d", "--last", "3", "--play", "组选",
                           "--multiple", "2", "--encoding", "gbk", "--db", db});
  // The UTF-8 output breaks its lines with LF, the GBK output with CR LF, so the expected bytes
  // need both conversions.
  EXPECT_EQ(gbk.out, *utf8_to_gbk(results_crlf(text.out)));
  const Outcome json = run({"check", list, "--lottery", "3d", "--issue", "2026001", "--play",
                            "直选", "--json", "--db", db});
  ASSERT_EQ(json.status, 0) << json.err;
  const auto j = nlohmann::json::parse(json.out);
  EXPECT_EQ(j["play"], "直选");
  // As 直选 every arrangement is a bet of its own, so 123 and 321 both stay and the bets keep the
  // order of the list. Four bets cost 8, 123 wins 1040, and 1032 is left.
  EXPECT_EQ(j["bets"], (nlohmann::json{"123", "321", "121", "999"}));
  EXPECT_EQ(j["totals"]["cost"], 8);
  EXPECT_EQ(j["totals"]["prize"], 1040);
  EXPECT_EQ(j["totals"]["net"], 1032);
}

TEST_F(CheckCli, TheProgramRunsItAndHelpNamesEveryCommand) {
  const Outcome o = run_program({"check", list, "--lottery", "3d", "--db", db});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(o.out.starts_with("对奖：福彩3D")) << o.out;
  const Outcome help = run_program({"--help"});
  EXPECT_EQ(help.status, 0);
  // The space after each name makes the match end at a whole word, so a longer command with the
  // same beginning would not satisfy it.
  for (const char* command : {"numsieve-cli run ", "numsieve-cli explain ", "numsieve-cli history ",
                              "numsieve-cli backtest ", "numsieve-cli check ",
                              "numsieve-cli trend ", "numsieve-cli merge "})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
}

// One bad command line and the text its error must contain. The name becomes part of the test's
// name, so it has to be unique and made of letters, digits and underscores.
struct BadCase {
  const char* name;
  // "@list", "@db", "@words", "@picture", "@empty" (a store without draws) and
  // "@missing" (no store) stand for the fixture's paths
  std::vector<std::string> args;
  std::string message;  // must occur in the one line on stderr
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class CheckErrors : public CheckCli, public ::testing::WithParamInterface<BadCase> {};

// Goes through the built program, so the exit status and the split between the two streams are
// those a shell would see.
TEST_P(CheckErrors, ExitTwoWithOneLineAndNothingOnStdout) {
  const std::string words = file("words.txt", "no numbers here");
  // The length is given because the bytes contain NULs: without it the string would stop at the
  // first one, after 8 of the 16 bytes.
  const std::string picture = file("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  // Opening creates the database and the temporary closes it at once, leaving a store that exists
  // but holds no draws. missing.db is never created, which keeps the two errors apart.
  ASSERT_TRUE(history::HistoryStore::open(dir / "empty.db").ok());
  std::vector<std::string> args;
  // Placeholders are needed because the cases are built before any fixture has a folder. Only a
  // whole argument is replaced; anything else, such as "3d", passes unchanged.
  for (const std::string& a : GetParam().args)
    args.push_back(a == "@list"      ? list
                   : a == "@db"      ? db
                   : a == "@words"   ? words
                   : a == "@picture" ? picture
                   : a == "@empty"   ? (dir / "empty.db").string()
                   : a == "@missing" ? (dir / "missing.db").string()
                                     : a);
  const Outcome o = run_program(args);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_TRUE(o.err.starts_with("numsieve-cli: ")) << o.err;
  EXPECT_NE(o.err.find(GetParam().message), std::string::npos) << o.err;
  // Exactly one line break: neither a second message nor a missing line end gets through.
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
}

// Cases without --db expect an error about the arguments or the list file, so they must fail
// before a store matters; otherwise the default database of the machine would come into play. The
// values sit just outside the limits where there are any: --last 0 and --multiple 100, where 99 is
// the highest accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckErrors,
    ::testing::Values(
        BadCase{"no_file", {"check", "--lottery", "3d", "--db", "@db"}, "exactly one FILE"},
        BadCase{"two_files", {"check", "@list", "@list", "--lottery", "3d"}, "exactly one FILE"},
        BadCase{"no_lottery", {"check", "@list", "--db", "@db"}, "--lottery 3d or --lottery pl3"},
        BadCase{
            "unknown_lottery", {"check", "@list", "--lottery", "ssq"}, "unknown lottery \"ssq\""},
        BadCase{"issue_and_last",
                {"check", "@list", "--lottery", "3d", "--issue", "2026001", "--last", "2"},
                "not both"},
        BadCase{"issue_not_a_number",
                {"check", "@list", "--lottery", "3d", "--issue", "12a"},
                "--issue: \"12a\""},
        BadCase{"last_zero", {"check", "@list", "--lottery", "3d", "--last", "0"}, "--last: \"0\""},
        BadCase{"last_without_value",
                {"check", "@list", "--lottery", "3d", "--last"},
                "--last needs a value"},
        BadCase{"unknown_option",
                {"check", "@list", "--lottery", "3d", "--seed", "1"},
                "unknown option \"--seed\""},
        BadCase{"unknown_play",
                {"check", "@list", "--lottery", "3d", "--play", "和值"},
                "--play: \"和值\" is not a play"},
        BadCase{"multiple_without_play",
                {"check", "@list", "--lottery", "3d", "--multiple", "2"},
                "--multiple is given with --play only"},
        BadCase{"multiple_past_99",
                {"check", "@list", "--lottery", "3d", "--play", "直选", "--multiple", "100"},
                "--multiple: \"100\" is not a multiple 1 to 99"},
        BadCase{"bad_encoding",
                {"check", "@list", "--lottery", "3d", "--encoding", "big5"},
                "unknown encoding \"big5\""},
        BadCase{"missing_file",
                {"check", "/nonexistent/list.txt", "--lottery", "3d"},
                "/nonexistent/list.txt"},
        BadCase{"file_without_numbers",
                {"check", "@words", "--lottery", "3d", "--db", "@db"},
                "words.txt"},
        BadCase{
            "not_a_text", {"check", "@picture", "--lottery", "3d", "--db", "@db"}, "picture.png"},
        BadCase{"issue_not_stored",
                {"check", "@list", "--lottery", "3d", "--issue", "2025001", "--db", "@db"},
                "issue 2025001 of 3d is not stored"},
        BadCase{"lottery_not_stored",
                {"check", "@list", "--lottery", "pl3", "--db", "@db"},
                "no draws of pl3 stored"},
        BadCase{"empty_store",
                {"check", "@list", "--lottery", "3d", "--db", "@empty"},
                "no draws of 3d stored"},
        BadCase{"missing_store",
                {"check", "@list", "--lottery", "3d", "--db", "@missing"},
                "missing.db: no such history database"},
        BadCase{"lottery_twice",
                {"check", "@list", "--lottery", "3d", "--lottery", "pl3", "--db", "@db"},
                "check: option --lottery is given twice"},
        BadCase{"db_twice",
                {"check", "@list", "--lottery", "3d", "--db", "@db", "--db", "@empty"},
                "check: option --db is given twice"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace numsieve::cli
