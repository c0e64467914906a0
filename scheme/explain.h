#pragma once
// The per-group removal table (单条件淘汰) of a panel state, as
// `numsieve-cli explain` prints it and the window shows it.
//
// Text (UTF-8, LF):
//   进入条件的号码：C注
//   全部符合：S注
//   单条件淘汰（单独淘汰 / 仅此淘汰）：
//   和值：单独淘汰800注，仅此淘汰12注
//   ...                       (one line per tested group, in run order)
// "单独淘汰" counts the numbers the group would remove alone, "仅此淘汰" the
// numbers that fail this group and pass every other one. Without a tested
// group the list is the line "（没有选择条件）".
// With 容错组 the lines go on:
//   容错组（单独淘汰 / 仅此淘汰）：
//   容错组 冷门（允许不符合1～2个）：单独淘汰300注，仅此淘汰40注
//   按容错组选出：A注
// (a set's 单独淘汰: the numbers its range rules out; 仅此淘汰: those only it
// rules out, every other set in range and every strict group passed).
//
// JSON: {"candidates": C, "survivors": S, "groups": [{"group": "和值",
// "removed_alone": 800, "removed_only": 12}, ...]} and a final LF; with
// 容错组 also "admitted": A and "tolerance_sets": [{"name", "min", "max",
// "removed_alone", "removed_only"}].

#include <string>

#include "engine/screening.h"

namespace numsieve::scheme {

std::string explain_text(const engine::Screening& screening);
std::string explain_json(const engine::Screening& screening);

}  // namespace numsieve::scheme
