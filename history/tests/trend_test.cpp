// The trend chart: cells and summary rows over the twelve hand-made draws of
// the backtest tests, worked out by hand; the marks of every value against
// the backtest's own reading of a draw (value_occurs, group_stats) for every
// group; the text numsieve-cli prints and the page saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "common/gbk.h"
#include "history/backtest.h"
#include "history/trend.h"
#include "history/trend_text.h"
#include "panel/catalogue.h"
#include "panel/panel_state.h"

namespace numsieve::history {
namespace {

//  row  number  span  sum  kind  奇偶形态
//   0   123     2     6    组六  奇偶奇
//   1   456     2     15   组六  偶奇偶
//   2   112     1     4    组三  奇奇偶   (复号 1 < 单号 2: 单号大)
//   3   789     2     24   组六  奇偶奇
//   4   000     0     0    豹子  偶偶偶
//   5   258     6     15   组六  偶奇偶
//   6   330     3     6    组三  奇奇偶   (复号 3 > 单号 0: 复号大)
//   7   907     9     16   组六  奇偶奇
//   8   141     3     6    组三  奇偶奇   (单号大)
//   9   555     0     15   豹子  奇奇奇
//  10   024     4     6    组六  偶偶偶
//  11   699     3     24   组三  偶奇奇   (复号大)
std::vector<Draw> twelve_draws() {
  const int numbers[] = {123, 456, 112, 789, 0, 258, 330, 907, 141, 555, 24, 699};
  std::vector<Draw> d;
  for (int i = 0; i < 12; ++i) d.push_back({2026001 + i, "", numbers[i]});
  return d;
}

struct Case {
  std::string name;
  std::string group;
  std::string caption;
  std::array<int, 12> cells;  // 0 where the draw shows the value
  TrendSummary summary;  // 出现次数, 平均遗漏, 最大遗漏, 最大连出, 当前遗漏
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TrendHandWorked : public ::testing::TestWithParam<Case> {};

TEST_P(TrendHandWorked, CellsAndSummary) {
  const Case& c = GetParam();
  const panel::ConditionGroup* g = panel::group_by_name(c.group);
  ASSERT_NE(g, nullptr);
  const int tag = panel::tag_of_caption(*g, c.caption);
  ASSERT_GT(tag, 0);
  const auto draws = twelve_draws();
  const TrendChart chart = group_trend(g->id, draws);
  const auto it = std::find(chart.tags.begin(), chart.tags.end(), tag);
  ASSERT_NE(it, chart.tags.end());
  const int column = int(it - chart.tags.begin());
  for (int r = 0; r < 12; ++r) EXPECT_EQ(chart.cell(r, column), c.cells[std::size_t(r)]) << r;
  EXPECT_EQ(chart.summary[std::size_t(column)], c.summary);
}

INSTANTIATE_TEST_SUITE_P(
    TwelveDraws, TrendHandWorked,
    ::testing::Values(
        // 百位 1 in rows 0, 2, 8: three gaps of 1, 5, 3 and the two before.
        Case{"hundreds_one", "百位", "1", {0, 1, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3}, {3, 2, 5, 1, 3}},
        // 百位 0 in rows 4 and 10; the first rows count from the top.
        Case{"hundreds_zero", "百位", "0", {1, 2, 3, 4, 0, 1, 2, 3, 4, 5, 0, 1}, {2, 3, 5, 1, 1}},
        // Never drawn: 遗漏 runs 1..12, average 12 / 1.
        Case{"hundreds_never",
             "百位",
             "8",
             {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
             {0, 12, 12, 0, 12}},
        // 跨度 2 in rows 0, 1, 3: two in a row.
        Case{"span_two", "跨度", "2", {0, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 8, 2, 8}},
        Case{"sum_fifteen", "和值", "15", {1, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2}, {3, 2, 3, 1, 2}},
        // Rows 7 and 8 both 奇偶奇.
        Case{"parity_pattern",
             "奇偶形态",
             "奇偶奇",
             {0, 1, 2, 0, 1, 2, 3, 0, 0, 1, 2, 3},
             {4, 1, 3, 2, 3}},
        // 组三特征 shows on a 组三 only: rows 2, 6, 8, 11.
        Case{"single_bigger",
             "组三特征",
             "单号大",
             {1, 2, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3},
             {2, 3, 5, 1, 3}},
        Case{"double_bigger",
             "组三特征",
             "复号大",
             {1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 0},
             {2, 3, 6, 1, 0}},
        // History conditions read each row against the rows above; row 0 has none.
        // 重号 0: every draw shares no digit with the one before, but 907 (the 0 of 330).
        Case{"repeat_none", "重号", "0", {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, {10, 0, 1, 6, 0}},
        // 右斜: 330 after 258 (3 = 2 + 1), 555 after 141 (5 = 4 + 1).
        Case{"diagonal_right",
             "斜连",
             "右斜",
             {1, 2, 3, 4, 5, 6, 0, 1, 2, 0, 1, 2},
             {2, 3, 6, 1, 2}},
        // The sums 6 15 4 24 0 15 6 16 6 15 6 24 go up and down in turn.
        Case{"sum_up", "和值升降", "升", {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}, {6, 0, 1, 1, 0}},
        // Each row's sum missing 1 to 4 rows: not 6 in row 6 (5 since row 0), not
        // 16 in row 7 (never: 7), not 24 in row 11 (7 since row 3).
        Case{"sum_omission_one_to_four",
             "和值遗漏",
             "1-4",
             {1, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 1},
             {8, 0, 2, 5, 1}},
        // 废码 5 is marked where its condition removes the draw: 456, 258, 555.
        Case{"dead_five", "废码", "5", {1, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2}, {3, 2, 3, 1, 2}},
        Case{"banker_nine", "胆码", "9", {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0}, {3, 2, 3, 1, 0}},
        // Both digits: 123 and 112.
        Case{"pair_one_two", "二码", "12", {0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {2, 3, 9, 1, 9}},
        // The filter reads a 豹子's 对码 as 00 and its 单码 as 0: 000 and 555
        // mark both (and 330's single 0 the 单码 0); 555 never marks 55.
        Case{"trio_pair_leopard",
             "组三对码",
             "00",
             {1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2},
             {2, 3, 4, 1, 2}},
        Case{"trio_single_leopard",
             "组三单码",
             "0",
             {1, 2, 3, 4, 0, 1, 0, 1, 2, 0, 1, 2},
             {3, 2, 4, 1, 2}},
        Case{"trio_pair_five",
             "组三对码",
             "55",
             {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
             {0, 12, 12, 0, 12}},
        Case{"trio_pair_nine",
             "组三对码",
             "99",
             {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0},
             {1, 5, 11, 1, 0}},
        // 任意合 9: one of the three pairs sums to 9 (mod 10): 4+5, 9+0.
        Case{"any_sum_tail_nine",
             "任意合",
             "9",
             {1, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4},
             {2, 3, 5, 1, 4}}),
    [](const auto& row) { return row.param.name; });

TEST(Trend, DigitChartIsThePositionsSideBySide) {
  const auto draws = twelve_draws();
  const TrendChart digits = digit_trend(draws);
  ASSERT_EQ(digits.columns(), 30);
  ASSERT_EQ(digits.sections.size(), 3u);
  int column = 0;
  for (panel::GroupId g : {panel::GroupId::hundreds, panel::GroupId::tens, panel::GroupId::units}) {
    const TrendChart one = group_trend(g, draws);
    // Columns 0..9 in that order, as players read a digit chart.
    for (int c = 0; c < 10; ++c, ++column) {
      EXPECT_EQ(panel::caption_of_tag(digits.tags[std::size_t(column)]), std::to_string(c));
      EXPECT_EQ(digits.summary[std::size_t(column)], one.summary[std::size_t(c)]);
      for (int r = 0; r < 12; ++r) EXPECT_EQ(digits.cell(r, column), one.cell(r, c));
    }
    EXPECT_TRUE(digits.section_of(column - 1).one_per_draw);
  }
  EXPECT_EQ(digits.section_of(0).title, "百位");
  EXPECT_EQ(digits.section_of(10).title, "十位");
  EXPECT_EQ(digits.section_of(29).title, "个位");
}

TEST(Trend, TheNewestDrawsWhenThereAreTooMany) {
  std::vector<Draw> many;
  for (int i = 0; i <= kMaxTrendDraws; ++i) many.push_back({1000000 + i, "", i % 10 * 111});
  const TrendChart chart = digit_trend(many);
  ASSERT_EQ(chart.rows(), kMaxTrendDraws);
  EXPECT_EQ(chart.draws().front().issue, 1000001);
  // 百位 0 (the first column) shows every tenth draw; its 遗漏 never exceeds 9.
  EXPECT_EQ(chart.summary[0].max_omission, 9);
  EXPECT_EQ(chart.summary[0].occurrences, kMaxTrendDraws / 10);
}

TEST(Trend, NoDrawsNoCells) {
  const TrendChart chart = group_trend(panel::GroupId::digit_sum, std::span<const Draw>());
  EXPECT_EQ(chart.rows(), 0);
  EXPECT_EQ(chart.columns(), 28);
  EXPECT_TRUE(chart.cells.empty());
  for (const TrendSummary& s : chart.summary) EXPECT_EQ(s, TrendSummary{});
}

// The chart and the backtest's statistics read a draw the filter's way:
// over a history with 豹子 in it, every value of every group has the same
// 出现次数 and 当前遗漏 in both (the 豹子 among them marking 组三对码 00 and
// 组三单码 0).
TEST(Trend, EveryGroupAgreesWithTheBacktest) {
  for (int v = 0; v < 1000; v += 111) {
    EXPECT_TRUE(trend_hits(panel::tag_of_caption("组三对码", "00")).test(std::size_t(v)));
    EXPECT_TRUE(trend_hits(panel::tag_of_caption("组三单码", "0")).test(std::size_t(v)));
    EXPECT_TRUE(value_occurs(panel::tag_of_caption("组三对码", "00"), v));
  }

  std::vector<Draw> draws = twelve_draws();
  unsigned x = 12345;
  for (int i = 0; i < 700; ++i) {
    x = x * 1103515245u + 12345u;
    draws.push_back({2026100 + i, "", int((x >> 8) % 1000)});
  }
  draws.push_back({2026900, "", 555});
  draws.push_back({2026901, "", 123});
  const panel::PanelState nothing;
  for (const panel::ConditionGroup& g : panel::condition_groups()) {
    const TrendChart chart = group_trend(g.id, draws);
    const GroupStats stats = group_stats(nothing, g.id, draws);
    ASSERT_EQ(std::size_t(chart.columns()), stats.values.size()) << g.name;
    for (const ValueStat& v : stats.values) {
      const auto it = std::find(chart.tags.begin(), chart.tags.end(), v.tag);
      ASSERT_NE(it, chart.tags.end());
      const TrendSummary& s = chart.summary[std::size_t(it - chart.tags.begin())];
      EXPECT_EQ(s.occurrences, v.occurrences) << g.name << " " << v.caption;
      EXPECT_EQ(s.current_omission, v.omission) << g.name << " " << v.caption;
      EXPECT_LE(s.current_omission, s.max_omission);
    }
  }
  // The 豹子 two draws back is the last 00 of 组三对码.
  const GroupStats pairs = group_stats(nothing, panel::GroupId::trio_pair, draws);
  const auto zero = std::find_if(pairs.values.begin(), pairs.values.end(),
                                 [](const ValueStat& v) { return v.caption == "00"; });
  ASSERT_NE(zero, pairs.values.end());
  EXPECT_EQ(zero->omission, 1);
}

TEST(Trend, LinesJoinOnlyGroupsOfOneValueADraw) {
  using panel::GroupId;
  for (GroupId g : {GroupId::digit_sum, GroupId::parity_pattern, GroupId::trio_feature,
                    GroupId::rank_six, GroupId::trio_pair})
    EXPECT_TRUE(group_trend(g, std::span<const Draw>()).sections[0].one_per_draw)
        << panel::group(g).name;
  for (GroupId g : {GroupId::banker, GroupId::dead, GroupId::pair, GroupId::any_sum})
    EXPECT_FALSE(group_trend(g, std::span<const Draw>()).sections[0].one_per_draw)
        << panel::group(g).name;
}

TEST(Trend, HeatAgainstTheOdds) {
  // 和值 0 shows on 000 alone; 奇偶比 2:1 on 375 numbers; 胆码 5 on 271.
  EXPECT_DOUBLE_EQ(theoretical_omission(panel::tag_of_caption("和值", "0")), 999.0);
  EXPECT_DOUBLE_EQ(theoretical_omission(panel::tag_of_caption("奇偶比", "2:1")), 625.0 / 375.0);
  EXPECT_DOUBLE_EQ(theoretical_omission(panel::tag_of_caption("胆码", "5")), 729.0 / 271.0);
  EXPECT_DOUBLE_EQ(theoretical_omission(280), 0.0);  // no button
  struct Row {
    int omission;
    double theoretical;
    Heat heat;
  };
  for (const Row& r :
       {Row{0, 9, Heat::hot}, Row{9, 9, Heat::hot}, Row{10, 9, Heat::warm}, Row{18, 9, Heat::warm},
        Row{19, 9, Heat::cool}, Row{27, 9, Heat::cool}, Row{28, 9, Heat::cold},
        // Below 1 (a value most numbers show) counts as 1.
        Row{1, 0.6, Heat::hot}, Row{2, 0.6, Heat::warm}, Row{4, 0.6, Heat::cold},
        Row{100, 999, Heat::hot}, Row{3000, 999, Heat::cold}})
    EXPECT_EQ(heat_of(r.omission, r.theoretical), r.heat) << r.omission << " " << r.theoretical;
}

TEST(Trend, NamesReadBack) {
  TrendChoice c{TrendKind::group, panel::GroupId::span};
  EXPECT_TRUE(parse_trend_name("和值", c));
  EXPECT_EQ(c, (TrendChoice{TrendKind::group, panel::GroupId::digit_sum}));
  EXPECT_TRUE(parse_trend_name("号码", c));
  EXPECT_EQ(c, TrendChoice{});
  EXPECT_FALSE(parse_trend_name("和数", c));
  for (const panel::ConditionGroup& g : panel::condition_groups()) {
    ASSERT_TRUE(parse_trend_name(g.name, c));
    EXPECT_EQ(trend_name(c), g.name);
  }
}

TEST(TrendText, SmallChartLineByLine) {
  const std::vector<Draw> draws = {{2026001, "2026-01-01", 123},
                                   {2026002, "2026-01-02", 112},
                                   {2026003, "", 0},
                                   {2026004, "", 258}};
  const TrendChart chart = group_trend(panel::GroupId::consecutive, draws);
  EXPECT_EQ(trend_text(chart, Lottery::pl3),
            "走势图：排列3，连号，最近 4 期\n"
            "这是对过去开奖的记录，不是对未来的预测。\n"
            "\n"
            "期号\t日期\t开奖号\t连号\t\t\n"
            "期号\t日期\t开奖号\t无连\t连号\t三连\n"
            "2026001\t2026-01-01\t123\t1\t1\t[三连]\n"
            "2026002\t2026-01-02\t112\t2\t[连号]\t1\n"
            "2026003\t\t000\t[无连]\t1\t2\n"
            "2026004\t\t258\t[无连]\t2\t3\n"
            "出现次数\t\t\t2\t1\t1\n"
            "平均遗漏\t\t\t0\t1\t1\n"
            "最大遗漏\t\t\t2\t2\t3\n"
            "最大连出\t\t\t2\t1\t1\n"
            "当前遗漏\t\t\t0\t2\t3\n");
  auto file = trend_file(chart, Lottery::pl3);
  ASSERT_TRUE(file);
  auto back = gbk_to_utf8(*file);
  ASSERT_TRUE(back);
  EXPECT_EQ(file->find("\n"), file->find("\r\n") + 1);
  EXPECT_EQ(file->find("\r\r"), std::string::npos);
  std::string lf = *back;
  std::erase(lf, '\r');
  EXPECT_EQ(lf, trend_text(chart, Lottery::pl3));
}

// A chart whose draws have a 试机号 gets its column; a draw without one
// leaves it empty.
TEST(TrendText, TheTestNumberHasAColumnWhenADrawHasOne) {
  const std::vector<Draw> draws = {{2026001, "2026-01-01", 123, 903}, {2026002, "", 112}};
  const TrendChart chart = group_trend(panel::GroupId::consecutive, draws);
  EXPECT_EQ(trend_text(chart, Lottery::fc3d),
            "走势图：福彩3D，连号，最近 2 期\n"
            "这是对过去开奖的记录，不是对未来的预测。\n"
            "\n"
            "期号\t日期\t开奖号\t试机号\t连号\t\t\n"
            "期号\t日期\t开奖号\t试机号\t无连\t连号\t三连\n"
            "2026001\t2026-01-01\t123\t903\t1\t1\t[三连]\n"
            "2026002\t\t112\t\t2\t[连号]\t1\n"
            "出现次数\t\t\t\t0\t1\t1\n"
            "平均遗漏\t\t\t\t2\t0\t0\n"
            "最大遗漏\t\t\t\t2\t1\t1\n"
            "最大连出\t\t\t\t0\t1\t1\n"
            "当前遗漏\t\t\t\t2\t0\t1\n");
}

}  // namespace
}  // namespace numsieve::history
