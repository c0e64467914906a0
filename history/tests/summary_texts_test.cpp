// The sentences the window shows beside its tables, made here so that no
// widget builds or takes apart a text of the core: the 对奖 summary, the
// backtest's line and why an import stored nothing.
#include <gtest/gtest.h>

#include <cerrno>

#include "history/backtest_text.h"
#include "history/import_summary.h"
#include "history/prize_check_text.h"
#include "history/store_problem.h"
#include "panel/catalogue.h"

namespace numsieve::history {
namespace {

// The name becomes the suffix of the gtest test name, so it must be unique in the suite and made
// of letters and digits.
struct CheckCase {
  std::string name;
  std::string list;
  Lottery lottery;
  // The choice reaches only the text functions. The draws below go straight to check_numbers, so
  // the two must be kept in step by hand: {0, 3} reads 最近 3 期, {2026002, 1} reads 第 2026002 期.
  DrawChoice choice;
  std::vector<Draw> draws;
  std::string summary;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of CheckCase.
// Without it a failure would dump the struct's bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckSummary : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckSummary, IsTheHeadingAndTheTotalsOfTheSavedText) {
  const CheckCase& c = GetParam();
  const PrizeCheck check = check_numbers(read_check_list(c.list), c.draws);
  const std::string summary = prize_check_summary(check, c.lottery, c.choice);
  EXPECT_EQ(summary, c.summary);
  // The same lines as the table's text (saved, and printed by numsieve-cli
  // check) around its rows.
  const std::string text = prize_check_text(check, c.lottery, c.choice);
  // The heading and the totals are cut apart here because the saved text puts its table between
  // them.
  const auto totals = summary.find("合计：");
  // Must stop the test: substr with npos as its start would throw.
  ASSERT_NE(totals, std::string::npos);
  // The heading part keeps its own line break, so the added one makes the blank line before the
  // table.
  EXPECT_TRUE(text.starts_with(summary.substr(0, totals) + "\n期号\t")) << text;
  EXPECT_TRUE(text.ends_with("\n\n" + summary.substr(totals) + "\n")) << text;
}

// LastThree by hand: 999 given twice counts once, leaving four 直选 bets, 4 x 3 draws x 2 = 24 元.
// 123 and 999 hit, 2080 元. 组选 drops 999 but keeps 123 and 321 as separate bets, so draw 123 pays
// 组六 twice and 112 pays 121 as 组三: 2 x 173 + 346 = 692 元 against 18.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckSummary,
    ::testing::Values(
        CheckCase{"LastThree",
                  "123 321 121 999 999",
                  Lottery::fc3d,
                  {0, 3},
                  {{2026001, "2026-01-01", 123}, {2026002, "2026-01-02", 112}, {2026003, "", 999}},
                  "对奖：福彩3D，最近 3 期（2026001 – 2026003）\n"
                  "号码 4 注（另有 1 个重复的号码，只算一注）：直选每期 4 注 8 元；组选每期 3 注 6 "
                  "元（豹子不能投组选）\n"
                  "奖金：直选 1040 元，组三 346 元，组六 173 元；每注 2 元\n"
                  "合计：3 期\n"
                  "直选：中 2 注，投入 24 元，奖金 2080 元，盈亏 +2056 元\n"
                  "组选：中 组三 1 注、组六 2 注，投入 18 元，奖金 692 元，盈亏 +674 元"},
        CheckCase{"OneIssue",
                  "112",
                  Lottery::pl3,
                  {2026002, 1},
                  {{2026002, "2026-01-02", 112}},
                  "对奖：排列3，第 2026002 期\n"
                  "号码 1 注：直选每期 1 注 2 元；组选每期 1 注 2 元\n"
                  "奖金：直选 1040 元，组三 346 元，组六 173 元；每注 2 元\n"
                  "合计：1 期\n"
                  "直选：中 1 注，投入 2 元，奖金 1040 元，盈亏 +1038 元\n"
                  "组选：中 组三 1 注、组六 0 注，投入 2 元，奖金 346 元，盈亏 +344 元"},
        CheckCase{"NothingWon",
                  "456",
                  Lottery::fc3d,
                  {0, 1},
                  {{2026001, "", 123}},
                  "对奖：福彩3D，最近 1 期（2026001 – 2026001）\n"
                  "号码 1 注：直选每期 1 注 2 元；组选每期 1 注 2 元\n"
                  "奖金：直选 1040 元，组三 346 元，组六 173 元；每注 2 元\n"
                  "合计：1 期\n"
                  "直选：中 0 注，投入 2 元，奖金 0 元，盈亏 -2 元\n"
                  "组选：中 组三 0 注、组六 0 注，投入 2 元，奖金 0 元，盈亏 -2 元"}),
    [](const auto& row) { return row.param.name; });

// The twelve hand-worked draws of backtest_test.cpp under 和值 6 and 15.
Backtest sums_backtest() {
  panel::PanelState s;
  for (const char* sum : {"6", "15"})
    s.checked.set(std::size_t(panel::tag_of_caption("和值", sum)));
  // The sums are 6 15 4 24 0 15 6 16 6 15 6 24: seven hits, and the longest miss is the three
  // draws 112, 789, 000. Sums 6 and 15 have 28 + 73 = 101 numbers, so the stake is 12 x 101 x 2 =
  // 2424 元 and the prize 7 x 1040 = 7280.
  const int numbers[] = {123, 456, 112, 789, 0, 258, 330, 907, 141, 555, 24, 699};
  std::vector<Draw> draws;
  for (int i = 0; i < 12; ++i) draws.push_back({2026001 + i, "", numbers[i]});
  // A fixed seed keeps the run repeatable.
  panel::RandomSource random(1);
  return run_backtest(s, draws, random);
}

// Filled in by hand, without running a backtest, so the wording is tested on chosen totals, among
// them a prize note with two prizes.
Backtest one_miss() {
  Backtest bt;
  bt.draws = {DrawOutcome{{2026005, "2026-01-05", 0}, false, 10, 0, {"和值"}}};
  // Filled by position, so the order must follow the struct's fields. The loss of 20 元 in the
  // expected line follows from stake 20 and prize 0.
  bt.totals = {1, 0, 0.0, 10.0, 20, 0, 1, "组六 173 元，组三 346 元"};
  return bt;
}

struct BacktestCase {
  std::string name;
  // A plain function pointer, so the backtest is built inside the test body; only lambdas without
  // captures convert to it.
  Backtest (*backtest)();
  Lottery lottery;
  std::string summary;
};
void PrintTo(const BacktestCase& c, std::ostream* os) { *os << c.name; }

class BacktestSummary : public ::testing::TestWithParam<BacktestCase> {};

TEST_P(BacktestSummary, OneLineOfDrawsAndTotals) {
  const BacktestCase& c = GetParam();
  EXPECT_EQ(backtest_summary(c.backtest(), c.lottery), c.summary);
}

// NoDraws covers the empty backtest, which gets a hint to import, still naming the lottery, in
// place of the line of totals.
INSTANTIATE_TEST_SUITE_P(
    Cases, BacktestSummary,
    ::testing::Values(
        BacktestCase{"NoDraws", [] { return Backtest{}; }, Lottery::fc3d,
                     "还没有福彩3D的开奖记录，请先“导入开奖”。"},
        BacktestCase{"TwelveDraws", sums_backtest, Lottery::fc3d,
                     "福彩3D，最近 12 期（2026001 – 2026012）。合计：12 期，中 7 期，命中率 "
                     "58.3%，平均注数 101.0；投入 2424 元（每注 2 元），奖金 7280 元（直选 1040 "
                     "元），盈亏 +4856 元；最长连续未中：3 期"},
        BacktestCase{"OneMiss", one_miss, Lottery::pl3,
                     "排列3，最近 1 期（2026005 – 2026005）。合计：1 期，中 0 期，命中率 "
                     "0.0%，平均注数 10.0；投入 20 元（每注 2 元），奖金 0 元（组六 173 元，组三 "
                     "346 元），盈亏 -20 元；最长连续未中：1 期"}),
    [](const auto& row) { return row.param.name; });

// At namespace scope, so the lambdas below can use it without a capture and still convert to
// function pointers.
const std::string kStore = "/home/player/history.db";

struct FailureCase {
  std::string name;
  ImportStep step;
  Error (*cause)();
  std::string text;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ImportFailure : public ::testing::TestWithParam<FailureCase> {};

// The step picks the opening words and the error supplies the reason. Failing while merging also
// says that the stored draws are unchanged, and puts the reason on a second line.
TEST_P(ImportFailure, SaysWhereItStoppedAndWhy) {
  const FailureCase& c = GetParam();
  EXPECT_EQ(import_failure(c.step, c.cause()), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportFailure,
    ::testing::Values(
        FailureCase{
            "FileMissing", ImportStep::reading_file,
            [] { return storage_error(StorageAction::open, "/home/player/draws.txt", ENOENT); },
            "无法导入开奖：无法打开文件“/home/player/draws.txt”：文件或文件夹不存在。"},
        FailureCase{
            "StoreDamaged", ImportStep::opening_store,
            [] {
              StoreProblem p{StoreFault::damaged, kStore};
              p.storage.action = StorageAction::read;
              // The expected sentence does not contain this English detail, so the test also shows
              // that it stays out of the message.
              p.detail = "database disk image is malformed";
              return store_error(p);
            },
            "无法导入开奖：开奖记录文件“" + kStore +
                "”已损坏，程序没有改动它。请用备份替换这个文件，或把它改名移开后重新导入开奖。"},
        FailureCase{"StoreReadOnly", ImportStep::merging,
                    [] {
                      StoreProblem p{StoreFault::storage, kStore};
                      // EACCES is what becomes 没有权限 in the expected text, as ENOENT becomes
                      // 文件或文件夹不存在 in the first case.
                      p.storage = {StorageAction::write, StorageFault::system, kStore, EACCES};
                      return store_error(p);
                    },
                    "无法导入开奖，开奖记录没有改变。\n无法写入文件“" + kStore + "”：没有权限。"}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace numsieve::history
