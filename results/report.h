#pragma once
// The result report: the one text the result box shows after a selection run
// or a click on a classification radio. Its layout is also read back by
// keep-aside (keep_aside.h) and written into saved files (saved_file.h).
//
// Layout, top to bottom, every line ending in CR LF:
//   exclusion header (only while 排 除 is on and some exclusion box holds text)
//   condition lines of the condition frame ("百位：3 5 ")
//   金选 lines (only while 启用金选 is on)
//   count line "符合条件的<type word>号    共有<N>注"
//   the listing: "123 456 ... " (常规) or classes headed "和值13的有375注" ...
// An empty result gives only "符合条件的号码共有0注\r\n条件太苛刻了！这是火星人登陆地球的条件。"
// with no line break at its end.
//
// Texts are UTF-8.

#include <span>
#include <string>
#include <string_view>

#include "panel/panel_state.h"

namespace numsieve::results {

// The text shown for an empty result_list.
inline constexpr std::string_view kEmptyReport =
    "符合条件的号码共有0注\r\n条件太苛刻了！这是火星人登陆地球的条件。";

// The word of the count line for a number type: 直选号 -> "直选",
// 组六直选 -> "直选组六", 组三直选 -> "直选组三", 组选号 -> "组选",
// 组六组选 -> "组六组选", 组三组选 -> "组三组选".
std::string_view type_word(panel::NumberType type);

// Where a group's line goes: with the condition lines, or with the 金选
// lines that show only while 启用金选 is on.
enum class ReportSection { conditions, gold };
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

// The whole report for `result_list` (number texts of three digits, in
// acceptance order) under the panel state `state` (exclusion switches and
// boxes, 启用金选, 包含 boxes, checked buttons, number type, classification).
std::string show_report(const panel::PanelState& state, std::span<const std::string> result_list);

}  // namespace numsieve::results
