#pragma once
// The live count line beside the result header: how many numbers 选号 would
// give under the panel as it is now, before the 条件随机 trim.
//   "当前条件：N 注"
//   "当前条件：N 注（条件随机后 M 注）"   while 条件随机 is on (M = the smaller
//                                        of N and the pick count)
// Text is UTF-8.

#include <string>

#include "panel/panel_state.h"

namespace numsieve::results {

std::string live_count_text(const panel::PanelState& state);

}  // namespace numsieve::results
