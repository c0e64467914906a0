// What the exported picture and the printout of a trend chart carry: a
// title naming the lottery, the chart and the rows, and summary rows counted
// over those rows only.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "history/trend.h"
#include "history/trend_text.h"

namespace numsieve::history {
namespace {

std::vector<Draw> some_draws(int n) {
  std::vector<Draw> d;
  unsigned x = 7;
  for (int i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    d.push_back({2026001 + i, "", int((x >> 8) % 1000)});
  }
  return d;
}

TEST(TrendExport, TheTitleNamesLotteryChartAndRows) {
  const std::vector<Draw> draws = some_draws(12);
  const TrendChart digits = digit_trend(draws);
  const TrendChart sums = group_trend(panel::GroupId::digit_sum, draws);
  EXPECT_EQ(trend_title(digits, Lottery::fc3d, 0, 12),
            "走势图：福彩3D，号码，2026001 – 2026012 期，共 12 期");
  EXPECT_EQ(trend_title(sums, Lottery::pl3, 3, 8),
            "走势图：排列3，和值，2026004 – 2026008 期，共 5 期");
  EXPECT_EQ(trend_title(sums, Lottery::pl3, 8, 8), "走势图：排列3，和值，没有开奖记录");
  EXPECT_EQ(trend_title(digit_trend(std::span<const Draw>()), Lottery::fc3d, 0, 0),
            "走势图：福彩3D，号码，没有开奖记录");
  EXPECT_EQ(trend_title(sums, Lottery::fc3d, -4, 99), trend_title(sums, Lottery::fc3d, 0, 12));
}

// Over all rows the chart's own summary; over some rows, the summary of a
// chart of those draws alone (every figure counted within them), for the
// digit chart and for group charts of every kind of row.
TEST(TrendExport, TheSummaryOfSomeRowsIsTheirOwn) {
  const std::vector<Draw> draws = some_draws(60);
  const auto list = std::make_shared<const std::vector<Draw>>(draws);
  std::vector<TrendChoice> choices = {{}};
  for (panel::GroupId g : {panel::GroupId::digit_sum, panel::GroupId::pair, panel::GroupId::dead,
                           panel::GroupId::trio_pair, panel::GroupId::consecutive_position})
    choices.push_back({TrendKind::group, g});
  const std::vector<std::pair<int, int>> ranges = {{0, 60}, {0, 1}, {17, 43}, {59, 60}, {30, 30}};
  for (const TrendChoice& choice : choices) {
    const TrendChart chart = make_trend(choice, list);
    EXPECT_EQ(trend_summary(chart, 0, chart.rows()), chart.summary) << trend_name(choice);
    for (const auto& [first, end] : ranges) {
      const TrendChart alone = make_trend(choice, std::make_shared<const std::vector<Draw>>(
                                                      draws.begin() + first, draws.begin() + end));
      EXPECT_EQ(trend_summary(chart, first, end), alone.summary)
          << trend_name(choice) << " rows " << first << ".." << end;
    }
  }
}

// What a screen reader hears of each cell: the issue, the value, and drawn
// or its 遗漏; the summary rows by their names.
TEST(TrendExport, EveryCellHasItsSpokenName) {
  const std::vector<Draw> draws = {{2026001, "2026-01-10", 123}, {2026002, "", 45}};
  const TrendChart chart = digit_trend(draws);
  const int hundreds_1 = 1, hundreds_0 = 0, tens_4 = 10 + 4;
  EXPECT_EQ(trend_column_name(chart, hundreds_1), "百位 1");
  EXPECT_EQ(trend_column_name(chart, tens_4), "十位 4");
  EXPECT_EQ(trend_row_name(chart, 0), "2026001期 2026-01-10 开奖号 123");
  EXPECT_EQ(trend_row_name(chart, 1), "2026002期 开奖号 045");
  EXPECT_EQ(trend_row_name(chart, 2), "出现次数");
  EXPECT_EQ(trend_row_name(chart, 6), "当前遗漏");
  EXPECT_EQ(trend_row_name(chart, 7), "");
  EXPECT_EQ(trend_cell_name(chart, 0, hundreds_1), "2026001期 百位 1：开出");
  EXPECT_EQ(trend_cell_name(chart, 1, hundreds_1), "2026002期 百位 1：遗漏 1");
  EXPECT_EQ(trend_cell_name(chart, 1, hundreds_0), "2026002期 百位 0：开出");
  EXPECT_EQ(trend_cell_name(chart, 0, hundreds_0), "2026001期 百位 0：遗漏 1");
  EXPECT_EQ(trend_cell_name(chart, 2, hundreds_1), "出现次数 百位 1：1");
  EXPECT_EQ(trend_cell_name(chart, 6, hundreds_1), "当前遗漏 百位 1：1");
  EXPECT_EQ(trend_cell_name(chart, 7, 0), "");
  EXPECT_EQ(trend_cell_name(chart, 0, chart.columns()), "");
}

}  // namespace
}  // namespace numsieve::history
