// 对奖: how a list is read and how each play is paid, on small hand-worked
// lists and draws; the table text against a recorded one.
#include <gtest/gtest.h>

#include <fstream>

#include "common/gbk.h"
#include "history/history_store.h"
#include "history/prize_check.h"
#include "history/prize_check_text.h"
#include "history/tests/temp_folder.h"

namespace numsieve::history {
namespace {

// Follows a list from raw text to money: read_check_list turns text into numbers, check_numbers
// plays them against draws, and the text functions print the outcome. Numbers are plain ints, so
// 045 is 45 and its leading zero must come back when digits are compared or printed. The two
// parameterised suites run one table row per test and use the row's name as the test's suffix, so
// names must be unique in a suite and hold only letters, digits and underscores. The fixture at
// the end picks draws out of a store by issue or by count.
struct ListCase {
  const char* name;
  std::string text;
  std::vector<int> numbers;
  int repeats;
  bool from_report;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ListCase; a failure then shows the row's name.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ListReading : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListReading, ReadsAsTheBaseBoxOrTheReportListing) {
  const ListCase& c = GetParam();
  const CheckList list = read_check_list(c.text);
  EXPECT_EQ(list.numbers, c.numbers);
  EXPECT_EQ(list.repeats, c.repeats);
  EXPECT_EQ(list.from_report, c.from_report);
}

// Digits are taken three at a time and an unfinished group is dropped: "123456 78" gives 123 and
// 456, and "12-3 045" gives only 45. Repeats count the extra copies, so 123 written three times is
// one number and 2 repeats.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListReading,
    ::testing::Values(
        ListCase{"spaces", "123 456 789", {123, 456, 789}, 0, false},
        ListCase{"long_run_gives_triples", "123456 78", {123, 456}, 0, false},
        ListCase{"repeat_is_one_bet", "123,456，123 123", {123, 456}, 2, false},
        ListCase{"full_width_digits", "１２３ 4５6", {123, 456}, 0, false},
        ListCase{"separator_ends_a_group", "12-3 045", {45}, 0, false},
        // A saved report: header and time text hold digits, the condition
        // lines too; only the listing after the count line counts.
        ListCase{"saved_report",
                 "云算子数码精筛工具   V3.63 版\r\n\r\n2026年12月16日9时5分\r\n"
                 "和值：10 11 \r\n符合条件的直选号    共有3注\r\n019 028 037 \r\n",
                 {19, 28, 37},
                 0,
                 true},
        // Two reports saved into one file: the last one is checked.
        ListCase{"last_report_of_a_file",
                 "符合条件的直选号    共有1注\r\n111 \r\n\r\n2026年1月2日3时\r\n"
                 "符合条件的组选号    共有2注\r\n012 345 \r\n",
                 {12, 345},
                 0,
                 true},
        ListCase{"classified_report_headings_left_out",
                 "符合条件的直选号    共有2注\r\n\r\n和值3的有1注\r\n012 \r\n\r\n和值6的有1注\r\n"
                 "123 \r\n",
                 {12, 123},
                 0,
                 true}),
    [](const auto& row) { return std::string(row.param.name); });

// Hits are counted for each form of group bet, but group_prize is one sum in yuan over both forms.
struct PlayCase {
  const char* name;
  std::string list;
  int draw;
  int direct_hits, group_three_hits, group_six_hits;
  long long direct_prize, group_prize;
};
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class Plays : public ::testing::TestWithParam<PlayCase> {};

// With a single draw, the totals are that draw's own result.
TEST_P(Plays, PaysAsTheLotteriesDo) {
  const PlayCase& c = GetParam();
  const std::vector<Draw> draws = {{2026001, "2026-01-01", c.draw}};
  const PrizeCheck check = check_numbers(read_check_list(c.list), draws);
  ASSERT_EQ(check.draws.size(), 1u);
  EXPECT_EQ(check.totals.direct_hits, c.direct_hits);
  EXPECT_EQ(check.totals.group_three_hits, c.group_three_hits);
  EXPECT_EQ(check.totals.group_six_hits, c.group_six_hits);
  EXPECT_EQ(check.totals.direct_prize, c.direct_prize);
  EXPECT_EQ(check.totals.group_prize, c.group_prize);
}

// A direct hit pays 1040, a group-three hit 346 and a group-six hit 173. So 321 and 213 on draw
// 123 pay 2 × 173 = 346, while 112 on draw 112 wins both ways. On draw 700, 007 and 070 match only
// as three-digit numbers, giving 2 × 346 = 692.
INSTANTIATE_TEST_SUITE_P(
    Cases, Plays,
    ::testing::Values(PlayCase{"direct_and_group_six", "123", 123, 1, 0, 1, 1040, 173},
                      PlayCase{"group_six_any_order", "321 213 456", 123, 0, 0, 2, 0, 346},
                      PlayCase{"group_three_any_order", "121 211", 112, 0, 2, 0, 0, 692},
                      PlayCase{"group_three_direct", "112", 112, 1, 1, 0, 1040, 346},
                      // A 豹子 is no 组选 bet and a 豹子 draw pays no 组选.
                      PlayCase{"leopard_pays_only_direct", "777", 777, 1, 0, 0, 1040, 0},
                      PlayCase{"other_digits_miss", "124 113", 123, 0, 0, 0, 0, 0},
                      PlayCase{"same_digits_other_form_miss", "122", 112, 0, 0, 0, 0, 0},
                      PlayCase{"zero_digits", "000 007 070", 700, 0, 2, 0, 0, 692}),
    [](const auto& row) { return std::string(row.param.name); });

// The second 123 is a repeat and costs nothing. Direct play stakes 3 numbers on 3 draws at 2 yuan,
// 18 in all; group play drops 555 and stakes 12.
TEST(PrizeCheck, CostCountsEveryDrawAndLeavesLeopardsOutOfTheGroupBets) {
  const std::vector<Draw> draws = {{1, "", 123}, {2, "", 555}, {3, "", 321}};
  const PrizeCheck c = check_numbers(read_check_list("123 555 112 123"), draws);
  EXPECT_EQ(c.repeats, 1);
  EXPECT_EQ(c.totals.numbers, 3);
  EXPECT_EQ(c.totals.group_bets, 2);
  EXPECT_EQ(c.totals.direct_cost, 3 * 3 * 2);
  EXPECT_EQ(c.totals.group_cost, 3 * 2 * 2);
  EXPECT_EQ(c.totals.direct_hits, 2);  // 123 on the first draw, 555 on the second
  EXPECT_EQ(c.totals.group_six_hits, 2);
  // Draw 321 is won only as a group bet, and the number is still listed as matching.
  EXPECT_EQ(c.draws[2].matching, std::vector<int>({123}));
}

// The table is a contract with the saved file and numsieve-cli check.
TEST(PrizeCheckText, Table) {
  const std::vector<Draw> draws = {
      {2026001, "2026-01-01", 123}, {2026002, "2026-01-02", 112}, {2026003, "", 999}};
  // Four numbers remain, three of them group bets, so the stakes are 4 × 3 × 2 = 24 and 3 × 3 × 2
  // = 18. Group prizes are 2 × 173 on the first draw plus 346 on the second, 692 in all.
  const PrizeCheck c = check_numbers(read_check_list("123 321 121 999 999"), draws);
  EXPECT_EQ(prize_check_text(c, Lottery::fc3d, DrawChoice{0, 3}),
            "对奖：福彩3D，最近 3 期（2026001 – 2026003）\n"
            "号码 4 注（另有 1 个重复的号码，只算一注）：直选每期 4 注 8 元；组选每期 3 注 6 "
            "元（豹子不能投组选）\n"
            "奖金：直选 1040 元，组三 346 元，组六 173 元；每注 2 元\n"
            "\n"
            "期号\t日期\t开奖号\t形态\t直选中\t组三中\t组六中\t直选奖金\t组选奖金\t对上的号码\n"
            "2026001\t2026-01-01\t123\t组六\t1\t0\t2\t1040\t346\t123 321\n"
            "2026002\t2026-01-02\t112\t组三\t0\t1\t0\t0\t346\t121\n"
            "2026003\t\t999\t豹子\t1\t0\t0\t1040\t0\t999\n"
            "\n"
            "合计：3 期\n"
            "直选：中 2 注，投入 24 元，奖金 2080 元，盈亏 +2056 元\n"
            "组选：中 组三 1 注、组六 2 注，投入 18 元，奖金 692 元，盈亏 +674 元\n");
  const auto file = prize_check_file(c, Lottery::fc3d, DrawChoice{0, 3});
  ASSERT_TRUE(file.ok());
  // This looks at the first line break only, and fails if there is none because npos + 1 wraps to
  // 0. The comparison below covers the others.
  EXPECT_EQ(file->find('\n'), file->find("\r\n") + 1);  // CR LF throughout
  EXPECT_EQ(*gbk_to_utf8(*file), [&] {
    std::string s;
    for (char ch : prize_check_text(c, Lottery::fc3d, DrawChoice{0, 3})) {
      if (ch == '\n') s += '\r';
      s += ch;
    }
    return s;
  }());
}

class ChosenDraws : public ::testing::Test {
 protected:
  void SetUp() override {
    auto s = HistoryStore::open(folder.path() / "h.db");
    ASSERT_TRUE(s.ok());
    store = std::move(s).value();
    const std::vector<Draw> d = {{2026001, "", 1}, {2026002, "", 2}, {2026003, "", 3}};
    ASSERT_TRUE(store->merge(Lottery::fc3d, d).ok());
  }
  // Members are destroyed in reverse order, so the store goes before the folder holding its file.
  testing::TempFolder folder;
  std::unique_ptr<HistoryStore> store;
};

TEST_F(ChosenDraws, IssueLastAndNothingStored) {
  // A nonzero issue picks that draw; issue 0 takes the last count draws, oldest first, or all
  // three when 99 are asked for.
  auto one = chosen_draws(*store, Lottery::fc3d, {2026002, 1});
  ASSERT_TRUE(one.ok());
  EXPECT_EQ(one->size(), 1u);
  EXPECT_EQ(one->front().number, 2);
  auto two = chosen_draws(*store, Lottery::fc3d, {0, 2});
  ASSERT_TRUE(two.ok());
  EXPECT_EQ(two->front().issue, 2026002);
  EXPECT_EQ(chosen_draws(*store, Lottery::fc3d, {0, 99})->size(), 3u);
  auto missing = chosen_draws(*store, Lottery::fc3d, {2026009, 1});
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().message.find("issue 2026009"), std::string::npos);
  // Only fc3d was filled, so pl3 has no draws, which is an error and not an empty list.
  auto none = chosen_draws(*store, Lottery::pl3, {0, 1});
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().code, ErrorCode::not_found);
}

}  // namespace
}  // namespace numsieve::history
