// 对奖 as bought: hand-worked cases for each play and 倍数, the what-if
// table where the two must agree, and the text.
#include <gtest/gtest.h>

#include "history/bought.h"
#include "history/bought_text.h"
#include "history/prize_check.h"

namespace numsieve::history {
namespace {

// One list bought one way against one draw. Each listed number ends as a bet, as left_out (the
// play cannot buy it) or as an arrangement of an earlier number, so in each row the three counts
// add up to the size of the list.
struct BoughtCase {
  std::string name;
  std::vector<int> list;
  Play play;
  int multiple;
  int draw;
  // Worked by hand.
  std::vector<int> bets;
  int left_out, arrangements;
  long long cost;
  std::vector<int> won;
  long long prize;
};
void PrintTo(const BoughtCase& c, std::ostream* os) { *os << c.name; }

class Bought : public ::testing::TestWithParam<BoughtCase> {};

TEST_P(Bought, BetsCostAndPrizeAreTheHandWorkedOnes) {
  const BoughtCase& c = GetParam();
  CheckList list;
  list.numbers = c.list;
  const BoughtList b = bought_list(list, c.play, c.multiple);
  EXPECT_EQ(b.bets, c.bets);
  EXPECT_EQ(b.left_out, c.left_out);
  EXPECT_EQ(b.arrangements, c.arrangements);
  EXPECT_EQ(b.cost(), c.cost);
  const BoughtHits h = bought_hits(b, c.draw);
  EXPECT_EQ(h.won, c.won);
  // A multiple raises the cost and the prize but not the count of hits: 112 bought twice is one
  // hit and pays 2 × 346 = 692.
  EXPECT_EQ(h.hits, int(c.won.size()));
  EXPECT_EQ(h.prize, c.prize);
}

// A mix that parts the plays: 321 and 213 rearrange 123, 112 holds a pair and 111 is a 豹子.
// Play::group keeps 123 112 456, leaves out 111 and counts two arrangements. Play::group_three
// keeps 112 and leaves out the other five, so a number the play cannot buy is not counted as an
// arrangement.
const std::vector<int> kList = {123, 321, 112, 111, 456, 213};

// Cost is bets × 2 元 × multiple, and the prize grows with the multiple too: Play::group_six three
// times on kList costs 2 × 2 × 3 = 12 and pays 3 × 173 = 519. Direct can buy 111 and pays on the
// exact order only, so 132 wins nothing though 123 is listed. A list with no number the play can
// buy gives no bets, cost 0 and prize 0.
INSTANTIATE_TEST_SUITE_P(
    Plays, Bought,
    ::testing::Values(
        // Six arrangements of 123 against 321: one 组六 bet, not six.
        BoughtCase{"SixArrangementsAreOneGroupBet",
                   {123, 132, 213, 231, 312, 321},
                   Play::group,
                   1,
                   321,
                   {123},
                   0,
                   5,
                   2,
                   {123},
                   173},
        BoughtCase{"DirectEveryNumber", kList, Play::direct, 1, 321, kList, 0, 0, 12, {321}, 1040},
        BoughtCase{"DirectFiveTimes", kList, Play::direct, 5, 111, kList, 0, 0, 60, {111}, 5200},
        BoughtCase{"DirectMiss", kList, Play::direct, 1, 132, kList, 0, 0, 12, {}, 0},
        BoughtCase{"GroupOnAGroupSixDraw",
                   kList,
                   Play::group,
                   1,
                   312,
                   {123, 112, 456},
                   1,
                   2,
                   6,
                   {123},
                   173},
        BoughtCase{"GroupOnAGroupThreeDraw",
                   kList,
                   Play::group,
                   2,
                   121,
                   {123, 112, 456},
                   1,
                   2,
                   12,
                   {112},
                   692},
        BoughtCase{"GroupPaysNothingOnALeopard",
                   kList,
                   Play::group,
                   1,
                   111,
                   {123, 112, 456},
                   1,
                   2,
                   6,
                   {},
                   0},
        BoughtCase{
            "GroupThreeOnlyPairs", kList, Play::group_three, 3, 211, {112}, 5, 0, 6, {112}, 1038},
        BoughtCase{
            "GroupThreeMissesAGroupSix", kList, Play::group_three, 1, 123, {112}, 5, 0, 2, {}, 0},
        BoughtCase{"GroupSixOnlyThreeDigits",
                   kList,
                   Play::group_six,
                   3,
                   654,
                   {123, 456},
                   2,
                   2,
                   12,
                   {456},
                   519},
        BoughtCase{
            "GroupSixMissesAGroupThree", {112, 223}, Play::group_six, 1, 121, {}, 2, 0, 0, {}, 0}),
    [](const auto& row) { return row.param.name; });

// Where no two listed numbers share their digits and none is a 豹子, the
// what-if table's 直选 and 组选 columns are what the list pays bought so.
TEST(Bought, AgreesWithTheWhatIfTableWhereTheyMeanTheSame) {
  CheckList list;
  list.numbers = {123, 456, 112, 789, 990, 305};
  // Worked through, 直选 hits 456 only. 组选 hits 321, 456 and 503 as 组六 and 121 and 909 as 组三, while
  // 999 pays neither: 3 × 173 + 2 × 346 = 1211 元 won for 6 × 2 × 6 = 72 元.
  const std::vector<Draw> draws = {{2026001, "", 321}, {2026002, "", 121}, {2026003, "", 456},
                                   {2026004, "", 999}, {2026005, "", 909}, {2026006, "", 503}};
  const PrizeCheck what_if = check_numbers(list, draws);
  const BoughtCheck direct = check_bought(bought_list(list, Play::direct, 1), draws);
  const BoughtCheck group = check_bought(bought_list(list, Play::group, 1), draws);
  EXPECT_EQ(direct.cost, what_if.totals.direct_cost);
  EXPECT_EQ(direct.prize, what_if.totals.direct_prize);
  EXPECT_EQ(direct.hits, what_if.totals.direct_hits);
  EXPECT_EQ(group.cost, what_if.totals.group_cost);
  EXPECT_EQ(group.prize, what_if.totals.group_prize);
  EXPECT_EQ(group.hits, what_if.totals.group_three_hits + what_if.totals.group_six_hits);
  // A multiple of the ticket multiplies both sides.
  const BoughtCheck times = check_bought(bought_list(list, Play::group, 7), draws);
  EXPECT_EQ(times.cost, 7 * group.cost);
  EXPECT_EQ(times.prize, 7 * group.prize);
}

TEST(BoughtText, HeadingRowsAndTotals) {
  CheckList list;
  list.numbers = {123, 321, 112, 111, 456};
  // Set by hand, because numbers already holds each number once; the text reports the repeat and
  // the bets do not change.
  list.repeats = 1;
  const std::vector<Draw> draws = {{2026009, "2026-01-09", 211}, {2026010, "", 654}};
  // 111 is a 豹子 and 321 has the digits of 123, so 3 bets remain: 3 × 2 × 5 = 30 元 a draw, and 5 ×
  // 346 + 5 × 173 = 2595 元 won.
  const BoughtCheck c = check_bought(bought_list(list, Play::group, 5), draws);
  EXPECT_EQ(bought_check_text(c, Lottery::fc3d, DrawChoice{0, 2}),
            "对奖：福彩3D，最近 2 期（2026009 – 2026010），按组选投注，5 倍\n"
            "号码 5 个：组选 3 注，每期 30 元（1 个号码不能按组选买（豹子），未计；1 个号码是前面"
            "号码的另一种排列，与它同为一注；另有 1 个重复的号码，只算一注）\n"
            "奖金：组三 346 元，组六 173 元，按 5 倍；每注 2 元\n"
            "\n"
            "期号\t日期\t开奖号\t形态\t中奖注数\t奖金\t中奖的号码\n"
            "2026009\t2026-01-09\t211\t组三\t1\t1730\t112\n"
            "2026010\t\t654\t组六\t1\t865\t456\n"
            "\n"
            "合计：2 期，投入 60 元，中 2 注，奖金 2595 元，盈亏 +2535 元\n");
  // A span over the second draw alone. 直选 buys 321 and 111 as well, so five bets cost 10 元 and the
  // notes on 豹子 and arrangements fall away; 654 is not 456 in order and misses.
  const BoughtCheck one = check_bought(bought_list(list, Play::direct, 1), {&draws[1], 1});
  EXPECT_EQ(bought_check_summary(one, Lottery::pl3, DrawChoice{2026010, 1}),
            "对奖：排列3，第 2026010 期，按直选投注\n"
            "号码 5 个：直选 5 注，每期 10 元（另有 1 个重复的号码，只算一注）\n"
            "奖金：直选 1040 元；每注 2 元\n"
            "合计：1 期，投入 10 元，中 0 注，奖金 0 元，盈亏 -10 元");
  for (const Play p : kPlays) EXPECT_EQ(parse_play(play_name(p)), p);
  EXPECT_EQ(parse_play("group"), std::nullopt);
}

}  // namespace
}  // namespace numsieve::history
