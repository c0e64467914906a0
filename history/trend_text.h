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
// The same as the file 保存表格 writes: GBK, CR LF line breaks.
Result<std::string> trend_file(const TrendChart& chart, Lottery lottery);

}  // namespace numsieve::history
