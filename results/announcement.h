#pragma once
// What a screen reader says when a selection's report arrives, beside the
// report itself (which it may read at leisure):
//   "选号完成：符合条件的直选号共有 63 注"
//   "选号完成：没有符合条件的号码"
// The live count ("当前条件：N 注", results/live_count.h) is said as it
// reads. Texts are UTF-8.

#include <cstddef>
#include <string>

#include "panel/panel_state.h"

namespace numsieve::results {

std::string run_announcement(const panel::PanelState& state, std::size_t result_count);

}  // namespace numsieve::results
