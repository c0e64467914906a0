#pragma once
// Keep-aside: the numbers of the current report are appended to the 大底
// (base-set) box, so that several results kept aside can later be intersected
// by a run with the method 大底 and 取 交 集.
//
// Which numbers: the whole listing that follows the count line
// "符合条件的…号    共有N注". After a classified report that is every class;
// the class headings ("和值13的有375注", "奇偶比为2:1的有12注") are left out,
// so their digits never become numbers. The count line is found as the last
// line that starts with "符合条件的", so a "注" typed into an exclusion box
// (which is shown above the count line) changes nothing. The reasons after
// the listing of a report with 容错 (kReasonsHeading on) are left out too.

#include <optional>
#include <string>
#include <string_view>

#include "panel/panel_state.h"

namespace numsieve::results {

// The listing text whose numbers keep-aside takes: the text after the count
// line with the class heading lines removed. Empty when the report has no
// count line (an emptied result box); for the empty-result report it holds
// no digits.
std::string kept_listing(std::string_view report);

// The keep-aside action: what the 大底 box becomes, or nullopt when the
// report holds no "注" (the box is left alone). kept_listing(report) is
// parsed with the base-set parser under the state's 取 交 集 and 组选转直, and
// appended to the box; the first keep-aside of a window (`first` true) starts
// from an empty box instead (dropping whatever the user typed, which the
// window asks about first: has_typed_text). The window sets the box and marks itself kept aside.
std::optional<std::string> keep_aside(const panel::PanelState& state, bool first,
                                      std::string_view report);

// True when the box holds anything but blanks (the first keep-aside of a
// window replaces it, so the window asks first).
bool has_typed_text(std::string_view base);

// True when keep-aside would put at least one number into the box.
bool keep_aside_adds_numbers(const panel::PanelState& state, std::string_view report);

// Why a keep-aside puts no number into the box, in Chinese, for the message
// the window shows: no report yet, a result of 0 numbers, or 取 交 集 ticked
// (the kept listing is read as the intersection of itself, which is empty).
std::string nothing_kept_reason(const panel::PanelState& state, std::string_view report);

}  // namespace numsieve::results
