#pragma once
// The lines a report with 容错组 carries (see report.h for where they go).
//
// Before the count line, one line per set, in the order of the sets, and a
// line for the strict groups when the run tests any:
//   容错组 稳胆（百位 十位）：允许每注不符合0～1个条件
//   容错组 冷门（无条件）：允许每注不符合0～0个条件
//   其余条件：每注必须全部符合
// The groups of a set are named in catalogue order, whether checked or not.
//
// The reasons after "容错明细：": for each set a line with how many listed
// numbers fail each count of its range, then a line "和值：3注不符合" for
// each of its groups the run tests, in run order:
//   容错组 稳胆：不符合0个的12注，不符合1个的3注
//   百位：2注不符合
// and then, in listing order, a line for every listed number that failed a
// group, naming the groups by set: "123 稳胆×十位 冷门×和值×跨度".
//
// Texts are UTF-8 with CR LF.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "panel/panel_state.h"

namespace numsieve::results {

std::string tolerance_set_lines(const panel::PanelState& state);

// `failed` is beside `list` (engine::Selection::failed); a list of another
// size counts no failure.
std::string tolerance_set_reasons(const panel::PanelState& state, std::span<const std::string> list,
                                  std::span<const std::uint64_t> failed);

// For the 容错组 editor: a set as its list shows it ("稳胆：2个条件，允许不符合
// 0～1个"), the groups it offers (the tested groups in run order, then the
// groups a set holds that are not tested) and why a name was not taken.
std::string set_summary(const panel::ToleranceSet& set);
std::vector<panel::GroupId> groups_to_assign(const panel::PanelState& state);
std::string name_problem_text(panel::NameProblem problem);

}  // namespace numsieve::results
