#pragma once
// What every condition group and every switch of the panel means, in one
// short Chinese text each: the window shows them as the tool tips of the
// rows' labels and of the switches, and the player's manual lists the same
// texts (docs/manual/conditions.html; a test keeps the two alike). Each
// example is worked out by the engine's own rules (Parts 3.1 and 3.3 of the
// panel's design): 158 is 小中大, 除三余 122, 除三余比 0:1:2. Texts are UTF-8.

#include <array>
#include <string_view>

#include "panel/catalogue.h"

namespace numsieve::panel {

// Never empty: every group has one.
std::string_view group_explanation(GroupId group);

// The switches and boxes that change how the conditions are read.
enum class PanelSwitch {
  exclude,      // 排 除
  random_pick,  // 条件随机
  gold,         // 启用金选
  include,      // 包含 (the 二码, 组三对码 and 组三单码 rows)
  intersect,    // 取 交 集
  to_straight,  // 组选转直
  tolerance,    // 容错
};
inline constexpr std::array<PanelSwitch, 7> kPanelSwitches = {
    PanelSwitch::exclude,   PanelSwitch::random_pick, PanelSwitch::gold,     PanelSwitch::include,
    PanelSwitch::intersect, PanelSwitch::to_straight, PanelSwitch::tolerance};

// The switch's caption as the panel shows it ("排 除", "取 交 集").
std::string_view switch_caption(PanelSwitch s);
std::string_view switch_explanation(PanelSwitch s);

}  // namespace numsieve::panel
