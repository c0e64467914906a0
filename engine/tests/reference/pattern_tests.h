#pragma once
// The rules of the pattern groups in their plain, readable form on a panel
// snapshot. Tests only: the selection run uses the compiled form of
// run_plan.h, which must agree with these for every number and state. Each
// returns true when the number passes.

#include <string_view>

#include "panel/panel_state.h"

namespace numsieve::engine {

// 二码 under its include box and the shared select-all.
bool test_pair_group(const panel::PanelState& state, std::string_view number);

enum class TrioCodeGroup { pair, single };  // 组三对码, 组三单码
bool test_trio_code_group(const panel::PanelState& state, TrioCodeGroup group,
                          std::string_view number);

// 组三特征.
bool test_trio_feature(const panel::PanelState& state, std::string_view number);

// 组六高低形态 and 组三高低形态 together; reads 启用金选 and the type.
bool test_rank_pattern(const panel::PanelState& state, std::string_view number);

enum class AnyPairGroup { sum_tail, difference, sum };  // 任意合, 任意差, 任意位和
bool test_any_pair_group(const panel::PanelState& state, AnyPairGroup group,
                         std::string_view number);

}  // namespace numsieve::engine
