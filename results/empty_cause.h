#pragma once
// Why a run kept nothing, when the cause is 取 交 集 rather than the
// conditions. The report's own text stays exactly as written ("符合条件的
// 号码共有0注" and "条件太苛刻了！这是火星人登陆地球的条件。"); the window shows
// this line beside it, because with 大底 and 取 交 集 that text blames
// conditions the player may not even have checked.
//
// 取 交 集 is the cause when the run used the method 大底 with 取 交 集
// ticked, found nothing, and the 大底 box holds numbers of which none occurs
// twice: a number must occur in at least two of the kept results to stay.
// Text is UTF-8.

#include <cstddef>
#include <string>

#include "panel/panel_state.h"

namespace numsieve::results {

// The line for a run of `state` that kept `result_count` numbers; empty when
// 取 交 集 is not why nothing survives.
std::string intersect_empty_line(const panel::PanelState& state, std::size_t result_count);

}  // namespace numsieve::results
