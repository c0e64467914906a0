// Backtests over a hand-made history of twelve draws. Every figure below was
// worked out by hand from the draws and the conditions, not by the program.
#include <gtest/gtest.h>

#include "history/backtest.h"
#include "history/backtest_text.h"
#include "panel/catalogue.h"

namespace numsieve::history {
namespace {

using panel::Method;
using panel::NumberType;
using panel::PanelState;

//  #  issue     number  sum  kind
//  1  2026001   123     6    组六
//  2  2026002   456     15   组六
//  3  2026003   112     4    组三
//  4  2026004   789     24   组六
//  5  2026005   000     0    豹子
//  6  2026006   258     15   组六
//  7  2026007   330     6    组三
//  8  2026008   907     16   组六
//  9  2026009   141     6    组三
// 10  2026010   555     15   豹子
// 11  2026011   024     6    组六
// 12  2026012   699     24   组三
std::vector<Draw> twelve_draws() {
  // The draws are plain ints: 000 is written 0 and 024 is written 24, because a leading zero would
  // make the literal octal and 024 would mean 20.
  const int numbers[] = {123, 456, 112, 789, 0, 258, 330, 907, 141, 555, 24, 699};
  std::vector<Draw> d;
  for (int i = 0; i < 12; ++i) d.push_back({2026001 + i, "", numbers[i]});
  return d;
}

// ASSERT_GT needs a function that returns void, and on failure it leaves only this helper: the
// calling test runs on with the box unchecked. It keeps a tag of 0 or less from reaching set(),
// where a negative one would turn into a huge index.
void check(PanelState& s, std::string_view group, std::string_view caption) {
  const int tag = panel::tag_of_caption(group, caption);
  ASSERT_GT(tag, 0) << group << " " << caption;
  s.checked.set(std::size_t(tag));
}

// One panel and what the twelve draws must give on it. The panel comes from a function so that it
// is built while the test runs, which puts a failed check() inside the case it belongs to.
struct Case {
  std::string name;
  std::function<PanelState()> scheme;
  // One figure stands for each of the twelve draws, since these panels read no earlier draws and
  // so place the same bets every time.
  int bets;
  int hits;
  long long prizes;
  int longest_miss_run;
  // Per draw (1..12): "" for a hit, else the causes joined by "、".
  std::array<std::string, 12> causes;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HandWorked : public ::testing::TestWithParam<Case> {};

TEST_P(HandWorked, HitsBetsAndCauses) {
  const Case& c = GetParam();
  const auto draws = twelve_draws();
  // The seed must not matter: the one case that picks at random keeps 0 numbers.
  panel::RandomSource random(7);
  const Backtest bt = run_backtest(c.scheme(), draws, random);
  ASSERT_EQ(bt.draws.size(), 12u);
  EXPECT_EQ(bt.totals.draws, 12);
  EXPECT_EQ(bt.totals.hits, c.hits);
  EXPECT_EQ(bt.totals.prizes, c.prizes);
  // Each bet costs 2 元 and is bought again for each draw: 101 bets give 2 × 101 × 12 = 2424 元. 2LL
  // makes the product a long long, like the prizes.
  EXPECT_EQ(bt.totals.cost, 2LL * c.bets * 12);
  EXPECT_DOUBLE_EQ(bt.totals.average_bets, c.bets);
  EXPECT_EQ(bt.totals.longest_miss_run, c.longest_miss_run);
  for (int i = 0; i < 12; ++i) {
    const auto& o = bt.draws[std::size_t(i)];
    EXPECT_EQ(o.bets, c.bets);
    std::string joined;
    for (const auto& r : o.removed_by) joined += (joined.empty() ? "" : "、") + r;
    // An empty string in causes is the mark of a hit, so each miss must name at least one cause.
    EXPECT_EQ(o.hit, c.causes[std::size_t(i)].empty()) << "draw " << i + 1;
    EXPECT_EQ(joined, c.causes[std::size_t(i)]) << "draw " << i + 1;
  }
}

const std::string kBoth = "百位、十位";
const std::string kSpanBanker = "跨度、胆码";
const std::string kColdSet = "容错组 冷门（不符合0个）";

INSTANTIATE_TEST_SUITE_P(
    TwelveDraws, HandWorked,
    ::testing::Values(
        // 和值 6 or 15, 直选: 28 + 73 numbers. Hits 1 2 6 7 9 10 11, each 1040.
        Case{"SumsDirect",
             [] {
               PanelState s;
               check(s, "和值", "6");
               check(s, "和值", "15");
               return s;
             },
             101,
             7,
             7 * 1040,
             3,
             {"", "", "和值", "和值", "和值", "", "", "和值", "", "", "", "和值"}},
        // 组选号 with 跨度 2 and 胆码 1: 012 113 123 133. Only 123 hits (组六, 173);
        // 456 and 789 have the span but no 1.
        Case{"SpanBankerGroup",
             [] {
               // Draws 5 and 10 are 豹子, which 组选号 leaves out, and only the type is named for them
               // although 000 also fails both 跨度 2 and 胆码 1. Draw 1 hits and the other eleven miss
               // in one run.
               PanelState s;
               s.type = NumberType::group;
               check(s, "跨度", "2");
               check(s, "胆码", "1");
               return s;
             },
             4,
             1,
             173,
             11,
             {"", "胆码", "跨度", "胆码", "号码类型（组选号）", kSpanBanker, kSpanBanker,
              kSpanBanker, "跨度", "号码类型（组选号）", kSpanBanker, kSpanBanker}},
        // 组选号 with 百位 3 and 十位 3: 033 133 233 334..339. 330 hits (组三, 346).
        // 123 has 312 for 百位 and 132 for 十位 but no arrangement with both:
        // neither group alone removes it, so both are named.
        Case{"TwoPositionsGroup",
             [] {
               // 330 is draw 7, so six misses stand before it and five after: the longest run is
               // 6.
               PanelState s;
               s.type = NumberType::group;
               check(s, "百位", "3");
               check(s, "十位", "3");
               return s;
             },
             9,
             1,
             346,
             6,
             {kBoth, kBoth, kBoth, kBoth, "号码类型（组选号）", kBoth, "", kBoth, kBoth,
              "号码类型（组选号）", kBoth, kBoth}},
        // 大底 123 456 789 112 with 单式排除 789: 123 456 112 survive.
        Case{"BaseSetAndSingleExclusion",
             [] {
               // 789 is in the 大底 and so passes it, which leaves 单式排除 as its only cause. Draws 5
               // to 12 are not in the 大底 and fail there; with draw 4 they make the run of 9.
               PanelState s;
               s.method = Method::base_set;
               s.base = "123 456 789 112";
               s.single = "789";
               return s;
             },
             3,
             3,
             3 * 1040,
             9,
             {"", "", "", "单式排除", "选号方式（大底）", "选号方式（大底）", "选号方式（大底）",
              "选号方式（大底）", "选号方式（大底）", "选号方式（大底）", "选号方式（大底）",
              "选号方式（大底）"}},
        // 组六直选, nothing checked: 720 numbers; the 组六 draws hit.
        Case{
            "SixDirect",
            [] {
              // 720 is 10 × 9 × 8, the numbers with three different digits. Draws 9 (141) and 10
              // (555) are the only two misses in a row, hence the run of 2.
              PanelState s;
              s.type = NumberType::group6_direct;
              return s;
            },
            720,
            6,
            6 * 1040,
            2,
            {"", "", "号码类型（组六直选）", "", "号码类型（组六直选）", "", "号码类型（组六直选）",
             "", "号码类型（组六直选）", "号码类型（组六直选）", "", "号码类型（组六直选）"}},
        // 百位 1 strict, 和值 6 or 15 in the set 冷门 asking for exactly one
        // miss: 百位 1 and a sum other than 6 and 15, 100 - 6 - 5 = 89 numbers.
        // Only 112 hits; a sum of 6 or 15 is out of the set's range.
        Case{"ToleranceSets",
             [] {
               // 112 has 百位 1 and sums to 4, so 和值 misses once and the set keeps it: inside a set,
               // 和值 no longer removes a number by itself. 123 sums to 6, which is no miss and
               // below the set's minimum of 1, so the set removes it. 789 gives the set its one
               // miss and falls to 百位 alone.
               PanelState s;
               check(s, "百位", "1");
               check(s, "和值", "6");
               check(s, "和值", "15");
               s.tolerance_sets = {{"冷门", panel::group_bit(panel::GroupId::digit_sum), 1, 1}};
               return s;
             },
             89,
             1,
             1040,
             9,
             {kColdSet, "百位、" + kColdSet, "", "百位", "百位", "百位、" + kColdSet,
              "百位、" + kColdSet, "百位", kColdSet, "百位、" + kColdSet, "百位、" + kColdSet,
              "百位"}},
        // 条件随机 with 选择注数 0: nothing is left, every draw was trimmed away.
        Case{"TrimmedToNothing",
             [] {
               PanelState s;
               s.random_pick = true;
               s.pick_count = "0";
               return s;
             },
             0,
             0,
             0,
             12,
             {"条件随机", "条件随机", "条件随机", "条件随机", "条件随机", "条件随机", "条件随机",
              "条件随机", "条件随机", "条件随机", "条件随机", "条件随机"}}),
    [](const auto& row) { return row.param.name; });

TEST(HandWorkedTotals, TextOfTheSumsScheme) {
  PanelState s;
  check(s, "和值", "6");
  check(s, "和值", "15");
  panel::RandomSource random(1);
  const auto draws = twelve_draws();
  const Backtest bt = run_backtest(s, draws, random);
  EXPECT_EQ(totals_text(bt.totals),
            "合计：12 期，中 7 期，命中率 58.3%，平均注数 101.0\n"
            "投入 2424 元（每注 2 元），奖金 7280 元（直选 1040 元），盈亏 +4856 元\n"
            "最长连续未中：3 期\n");
}

TEST(ValueStats, OccurrencesAndOmissionOfTheSums) {
  PanelState s;
  check(s, "和值", "6");
  check(s, "和值", "15");
  const auto draws = twelve_draws();
  const GroupStats g = group_stats(s, panel::GroupId::digit_sum, draws);
  // A 和值 runs from 0 (000) to 27 (999). Having the values in that order lets the loop below use
  // the sum as the index, and its caption check would show a changed order.
  ASSERT_EQ(g.values.size(), 28u);
  struct Row {
    int sum, occurrences, omission;
    bool checked;
  };
  // Omission counts the draws since the value last came. Sum 6 came in draws 1, 7, 9 and 11, so
  // one draw lies after it; 24 came in draw 12 itself, so 0; 1 did not come at all, which gives
  // the full 12. Sums that are not checked are counted in the same way.
  for (const Row r :
       {Row{6, 4, 1, true}, Row{15, 3, 2, true}, Row{24, 2, 0, false}, Row{4, 1, 9, false},
        Row{0, 1, 7, false}, Row{16, 1, 4, false}, Row{1, 0, 12, false}}) {
    const ValueStat& v = g.values[std::size_t(r.sum)];
    EXPECT_EQ(v.caption, std::to_string(r.sum));
    EXPECT_EQ(v.occurrences, r.occurrences) << r.sum;
    EXPECT_EQ(v.omission, r.omission) << r.sum;
    EXPECT_EQ(v.checked, r.checked) << r.sum;
  }
}

struct OccursCase {
  std::string name;
  std::string group;
  std::string caption;
  int number;
  bool occurs;
};
void PrintTo(const OccursCase& c, std::ostream* os) { *os << c.name; }
class ValueOccurs : public ::testing::TestWithParam<OccursCase> {};

TEST_P(ValueOccurs, AsThePlayerReadsIt) {
  const auto& c = GetParam();
  const int tag = panel::tag_of_caption(c.group, c.caption);
  ASSERT_GT(tag, 0) << c.group << " " << c.caption;
  // The question is whether the number shows the value, not whether the filter would keep it:
  // digit 3 of 废码 occurs in 123.
  EXPECT_EQ(value_occurs(tag, c.number), c.occurs);
}

// 24 is 024, so its 百位 is 0. 单号大 holds for 112 because its single 2 is above the pair's 1. The 任意
// groups look at two digits at a time: 123 gives the sums 3, 4 and 5 and the differences 1 and 2,
// while 6, the sum of all three digits, is no pair sum.
INSTANTIATE_TEST_SUITE_P(
    Groups, ValueOccurs,
    ::testing::Values(OccursCase{"HundredsZero", "百位", "0", 24, true},
                      OccursCase{"HundredsOne", "百位", "1", 24, false},
                      OccursCase{"DeadDigit", "废码", "3", 123, true},
                      OccursCase{"BankerDigit", "胆码", "9", 123, false},
                      OccursCase{"PairHeld", "二码", "13", 123, true},
                      OccursCase{"PairNotHeld", "二码", "13", 112, false},
                      OccursCase{"TrioPair", "组三对码", "11", 112, true},
                      OccursCase{"TrioPairNotOnLeopard", "组三对码", "11", 111, false},
                      OccursCase{"TrioPairNotOnSix", "组三对码", "00", 123, false},
                      // The filter reads a 豹子's 对码 as 00 and its 单码 as 0.
                      OccursCase{"TrioPairZeroOnLeopard", "组三对码", "00", 555, true},
                      OccursCase{"TrioSingleZeroOnLeopard", "组三单码", "0", 555, true},
                      OccursCase{"TrioSingleDigitNotOnLeopard", "组三单码", "5", 555, false},
                      OccursCase{"TrioSingle", "组三单码", "2", 121, true},
                      OccursCase{"TrioFeature", "组三特征", "单号大", 112, true},
                      OccursCase{"RankSix", "组六高低形态", "低中高", 123, true},
                      OccursCase{"RankSixNotOnTrio", "组三高低形态", "低低高", 123, false},
                      OccursCase{"RankTrio", "组三高低形态", "低低高", 112, true},
                      OccursCase{"Consecutive", "连号", "三连", 312, true},
                      OccursCase{"AnySumTail", "任意合", "3", 123, true},
                      OccursCase{"AnyDifference", "任意差", "2", 123, true},
                      OccursCase{"AnyPairSum", "任意位和", "5", 123, true},
                      OccursCase{"AnyPairSumMissing", "任意位和", "6", 123, false},
                      OccursCase{"Spread", "散度", "1", 123, true}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace numsieve::history
