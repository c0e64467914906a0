#pragma once
// The rows an input page covers and what is checked in them. An input page
// (不定位, 胆拖, 大底, the pick count of 条件随机, 排 除) lies over the top of
// the condition frame, and the frame cannot scroll below its top: a value
// checked in a covered row still cuts the result while the player cannot see
// it. The window names them in a strip, with a way to show the rows.
// Texts are UTF-8.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "panel/catalogue.h"
#include "panel/panel_state.h"

namespace numsieve::panel {

// The height of one line of condition buttons in the frame (pixels, as the
// catalogue's row offsets are).
inline constexpr int kConditionLinePitch = 22;

// The groups of the condition frame whose first line of buttons lies (at
// least half) under a page that covers the frame's top `covered_height`
// pixels, in row order.
std::vector<GroupId> covered_groups(int covered_height);

// What the covered `groups` hold that restricts the result ("百位 1；十位
// 3 5"), in row order; empty when none of them restricts (nothing checked,
// or every value checked).
std::string covered_values(const PanelState& state, std::span<const GroupId> groups);

// The strip's line: "输入页遮住的条件：百位 1；十位 3 5" while the page shows
// (empty when nothing covered restricts: the strip then goes); while the
// page is folded away so the rows show, "输入页已收起，上面的行可以修改：百位 1"
// (or "输入页已收起，上面的行可以修改。" once nothing covered is checked).
std::string covered_conditions_text(const PanelState& state, std::span<const GroupId> groups,
                                    bool folded = false);

// The strip's button: it hides the input page so the rows show, and brings
// the page back.
inline constexpr std::string_view kShowCoveredCaption = "显示这些行";
inline constexpr std::string_view kBackToPageCaption = "回到输入页";

}  // namespace numsieve::panel
