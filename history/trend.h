#pragma once
// The trend chart (走势图) of the last draws: one row per draw, oldest first,
// one column per value of one or more condition groups. A cell holds 0 when
// the draw shows the column's value and otherwise its 遗漏 at that draw.
//
// Two kinds of chart:
// - the digit chart: 百位, 十位 and 个位, each as ten columns 0..9;
// - the chart of one condition group of the catalogue: a column per value,
//   in the order the panel shows them, captioned as the panel captions them.
//
// "The draw shows the value" is the filter's own verdict, read from the
// per-group sets of engine::group_masks with only that value checked (金选 on,
// the three 包含 boxes ticked): a value of an ordinary group shows when the
// group's property has its caption, 胆码 and 二码 when the number holds the
// digit(s), the 组三 rows on a 组三 and the 组六 row only on a 组六. The filter
// reads a 豹子's 对码 as 00 and its 单码 as 0 (a checked 00 removes every
// 豹子), so those two columns mark a 豹子 too. 废码 is the one group whose
// checked value removes the numbers that show it: its column is marked
// where its condition would have removed the draw (the draw holds the
// digit). history::value_occurs and the backtest's statistics read a draw
// from the same sets, so the chart marks exactly what they count.
//
// The figures, all counted within the rows of the chart (n draws):
// - 遗漏 of a cell: the draws since the value last showed, this one
//   included; when it has not shown since the first row, the row's position
//   counted from 1 (so the first row of a value that is missing reads 1).
// - 出现次数: the draws that show the value.
// - 平均遗漏: (n − 出现次数) ÷ (出现次数 + 1), truncated to a whole number:
//   the draws without the value spread over the gaps before, between and
//   after its occurrences.
// - 最大遗漏: the longest run of consecutive draws without the value (the
//   runs before its first and after its last occurrence count too; n when it
//   never showed).
// - 最大连出: the longest run of consecutive draws that show it.
// - 当前遗漏: the draws since it last showed, 0 when the newest draw shows
//   it, n when it never did (the 遗漏 of the backtest's statistics).

#include <bitset>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/heat.h"
#include "history/draw.h"
#include "panel/catalogue.h"

namespace numsieve::history {

// The columns of one condition group.
struct TrendSection {
  panel::GroupId group = panel::GroupId::hundreds;
  std::string_view title;     // the group's name ("百位", "和值")
  int first_column = 0;       // index of its first column in the chart
  std::vector<int> tags;      // one per column, in the panel's order
  bool one_per_draw = false;  // no number shows two of its values: a line joins the drawn ones
};

struct TrendSummary {
  int occurrences = 0;       // 出现次数
  int average_omission = 0;  // 平均遗漏
  int max_omission = 0;      // 最大遗漏
  int max_run = 0;           // 最大连出
  int current_omission = 0;  // 当前遗漏
  friend bool operator==(const TrendSummary&, const TrendSummary&) = default;
};

enum class TrendKind { digits, group };

// The draws of a chart, oldest first. Charts of the same draws share them.
using DrawList = std::shared_ptr<const std::vector<Draw>>;

struct TrendChart {
  TrendKind kind = TrendKind::digits;
  DrawList history;  // never null once made by the functions below
  std::vector<TrendSection> sections;
  std::vector<int> tags;  // by column, every section's tags in order
  // By row, then column: cells[row * columns() + column]; 0 where the draw
  // shows the value, else its 遗漏 at that draw (at most kMaxTrendDraws).
  std::vector<std::uint16_t> cells;
  std::vector<TrendSummary> summary;  // by column

  const std::vector<Draw>& draws() const { return *history; }
  int rows() const { return history ? int(history->size()) : 0; }
  int columns() const { return int(tags.size()); }
  int cell(int row, int column) const {
    return cells[std::size_t(row) * tags.size() + std::size_t(column)];
  }
  bool shows(int row, int column) const { return cell(row, column) == 0; }
  // The section that holds `column`.
  const TrendSection& section_of(int column) const;
  // The chart's name: kDigitTrendName for the digit chart, else the group's name.
  std::string_view title() const;
};

// The digit chart (百位, 十位, 个位 × 0..9) of `draws` (oldest first; of
// more than kMaxTrendDraws, the newest kMaxTrendDraws).
TrendChart digit_trend(DrawList draws);
TrendChart digit_trend(std::span<const Draw> draws);
// The chart of one condition group.
TrendChart group_trend(panel::GroupId group, DrawList draws);
TrendChart group_trend(panel::GroupId group, std::span<const Draw> draws);

// The numbers 0..999 that show the value of `tag` as the chart marks them
// (see above); empty for a tag without a button and for a history condition.
const std::bitset<1000>& trend_hits(int tag);

// The name a chart goes by: "号码" for the digit chart, else the group's
// name. parse_trend_name reads either back into `choice` (an empty text is
// the digit chart too) and answers false for any other text.
inline constexpr std::string_view kDigitTrendName = "号码";
struct TrendChoice {
  TrendKind kind = TrendKind::digits;
  panel::GroupId group = panel::GroupId::hundreds;  // for TrendKind::group
  friend bool operator==(const TrendChoice&, const TrendChoice&) = default;
};
bool parse_trend_name(std::string_view name, TrendChoice& choice);
std::string_view trend_name(const TrendChoice& choice);
TrendChart make_trend(const TrendChoice& choice, DrawList draws);

// 冷热: how long a value has been missing against its 理论遗漏, the draws
// it is missing on average when every number 0..999 is as likely: (1000 − k)
// ÷ k for the k numbers that show it (和值 0: 999; 奇偶比 2:1: 1.67). Its
// odds, not the chart's 平均遗漏, which is the whole chart for a value the
// chart never saw. A 遗漏 of at most the 理论遗漏 (at least 1) is 热, at most
// twice it 温, at most three times 冷, more 极冷.
// The rule is the engine's (engine/heat.h), which the history condition
// 热温冷比 reads the digits by. A history condition's value has no fixed odds:
// its 理论遗漏 is taken from the share of numbers showing it on average over
// a long made-up history.
using engine::Heat;
using engine::heat_of;
inline constexpr std::string_view kHeatNames[] = {"热", "温", "冷", "极冷"};
double theoretical_omission(int tag);  // 0 for a tag without a button

// The most draws a chart takes: either lottery's whole history several
// times over (some 9,000 draws since the games began), and a 遗漏 always
// fits a cell of 16 bits.
inline constexpr int kMaxTrendDraws = 50000;
inline constexpr int kDefaultTrendDraws = 100;

}  // namespace numsieve::history
