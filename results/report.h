#pragma once
// The result report: the one text the result box shows after a selection run
// or a click on a classification radio. Its layout is also read back by
// keep-aside (keep_aside.h) and written into saved files (saved_file.h).
//
// Layout, top to bottom, every line ending in CR LF:
//   exclusion header (only while 排 除 is on and some exclusion box holds text)
//   condition lines of the condition frame ("百位：3 5 ")
//   金选 lines (only while 启用金选 is on)
//   history condition lines, then "历史条件依据：福彩3D第2026100期及以前的开奖"
//   (only while a history condition is checked and the panel has an anchor)
//   count line "符合条件的<type word>号    共有<N>注"
//   the listing: "123 456 ... " (常规) or classes headed "和值13的有375注" ...
// With 容错 (tolerance k > 0) a line "容错：允许每注不符合k个条件" follows the
// condition and 金选 lines, and the listing is followed by the reasons: a
// blank line, the heading "容错明细：", a line "和值：3注不符合" for every
// condition group the run tested, in run order, and a line "123 ×和值 ×跨度"
// for every listed number that failed any group, in listing order.
// With 容错组 the lines of results/tolerance_text.h take the place of the
// tolerance line and of the reasons after the heading.
// An empty result gives only "符合条件的号码共有0注\r\n条件太苛刻了！这是火星人登陆地球的条件。"
// with no line break at its end.
//
// Texts are UTF-8.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "panel/panel_state.h"

namespace numsieve::results {

// The text shown for an empty result_list.
inline constexpr std::string_view kEmptyReport =
    "符合条件的号码共有0注\r\n条件太苛刻了！这是火星人登陆地球的条件。";

// The line that starts the reasons after the listing of a report with 容错.
inline constexpr std::string_view kReasonsHeading = "容错明细：";

// The word of the count line for a number type: 直选号 -> "直选",
// 组六直选 -> "直选组六", 组三直选 -> "直选组三", 组选号 -> "组选",
// 组六组选 -> "组六组选", 组三组选 -> "组三组选".
std::string_view type_word(panel::NumberType type);

// Where a group's line goes: with the condition lines, with the 金选 lines
// that show only while 启用金选 is on, or with the history conditions after
// them.
enum class ReportSection { conditions, gold, history };
struct ReportRow {
  panel::GroupId group;
  ReportSection section;
};
// Every catalogue group once, in the order of the report's lines.
std::span<const ReportRow> report_rows();

// Summary of a group: its label (with "包含" or "排除" before it for a row
// with a 包含 box, as the box says), then the caption of every checked tag
// followed by one space, then CR LF. Empty when no tag or every tag of the
// group is checked.
std::string summary_line(const panel::PanelState& state, panel::GroupId group);

// The same, and empty whenever 启用金选 is off (for the 金选 lines).
std::string gold_summary_line(const panel::PanelState& state, panel::GroupId group);

// The line naming the draws the history conditions read, with its CR LF;
// empty when no history condition is checked or the panel has no anchor.
std::string history_anchor_line(const panel::PanelState& state);

// The whole report for `result_list` (number texts of three digits, in
// acceptance order) under the panel state `state` (exclusion switches and
// boxes, 启用金选, 包含 boxes, checked buttons, number type, classification).
std::string show_report(const panel::PanelState& state, std::span<const std::string> result_list);

// The same with the groups each number failed (engine::Selection::failed,
// beside result_list), shown while the state is tolerant (a tolerance above 0
// or 容错组). A list
// without them (any other size) shows the tolerance and per-group counts of 0.
std::string show_report(const panel::PanelState& state, std::span<const std::string> result_list,
                        std::span<const std::uint64_t> failed);

}  // namespace numsieve::results
