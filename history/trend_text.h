#pragma once
// The trend chart as a table of text (UTF-8, LF line breaks, columns
// separated by tabs): what numsieve-cli trend prints and what the 走势图 page
// saves (as GBK with CR LF, like the backtest's tables).
//
//   走势图：福彩3D，和值，最近 12 期
//   这是对过去开奖的记录，不是对未来的预测。
//   (blank line)
//   期号  日期  开奖号  和值 ...          the sections' names over their first column
//   期号  日期  开奖号  0  1  2 ...       the captions of the values
//   2026001  2026-01-01  123  6  5 ... [6] ...
//   ...
//   出现次数  (two empty cells)  figures by column
//   平均遗漏 / 最大遗漏 / 最大连出 / 当前遗漏
//
// A cell where the draw shows the value holds the caption in brackets
// ("[6]", "[奇偶偶]"); any other cell its 遗漏. When a draw of the chart has
// a 试机号, a column 试机号 follows 开奖号 (empty for draws without one).

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "history/draw.h"
#include "history/trend.h"

namespace numsieve::history {

// The summary rows' names, in the order the chart lists them.
inline constexpr std::string_view kTrendSummaryNames[] = {"出现次数", "平均遗漏", "最大遗漏",
                                                          "最大连出", "当前遗漏"};
// The figure of summary row `index` (0..4, in kTrendSummaryNames order).
int summary_figure(const TrendSummary& s, int index);

// The text of a cell: the caption in brackets where the draw shows the
// value, else the 遗漏.
std::string trend_cell_text(const TrendChart& chart, int row, int column);

std::string trend_text(const TrendChart& chart, Lottery lottery);

// What a screen reader says of the chart, cell by cell (the window exposes
// the chart as a table: one row per draw, then the five summary rows; one
// column per value):
//   trend_column_name:  "百位 3"
//   trend_row_name:     "2026001期 2026-01-10 开奖号 123" ("…期 开奖号 123"
//                       without a date), or a summary row's name ("出现次数")
//   trend_cell_name:    "2026001期 百位 3：开出" or "2026001期 百位 3：遗漏 5";
//                       a summary row's "出现次数 百位 3：9"
// `row` counts the draws first (0 .. rows−1), then the summary rows.
std::string trend_column_name(const TrendChart& chart, int column);
std::string trend_row_name(const TrendChart& chart, int row);
std::string trend_cell_name(const TrendChart& chart, int row, int column);

// The title the exported picture and the printout carry, for the rows
// [first, end) they hold:
//   "走势图：福彩3D，和值，2026001 – 2026012 期，共 12 期"
//   "走势图：福彩3D，和值，没有开奖记录"            (no rows)
std::string trend_title(const TrendChart& chart, Lottery lottery, int first, int end);

// The five summary figures of every column counted within the rows [first,
// end) only (the rows a picture or a printout holds), by the rules of
// history/trend.h: the same figures as the chart of those draws alone, and
// the chart's own summary for all its rows. A range outside the rows is
// clipped to them.
std::vector<TrendSummary> trend_summary(const TrendChart& chart, int first, int end);
// The same as the file 保存表格 writes: GBK, CR LF line breaks.
Result<std::string> trend_file(const TrendChart& chart, Lottery lottery);

}  // namespace numsieve::history
