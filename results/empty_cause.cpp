#include "results/empty_cause.h"

#include "engine/inputs.h"

namespace numsieve::results {

std::string intersect_empty_line(const panel::PanelState& state, std::size_t result_count) {
  if (result_count != 0 || state.method != panel::Method::base_set || !state.intersect) return {};
  const std::string_view base = state.base;
  // An empty box, or one whose numbers do meet twice: the conditions (or
  // the missing numbers) are why, not 取 交 集.
  if (engine::base_set_values(base, false, state.to_straight).empty()) return {};
  if (!engine::base_set_values(base, true, state.to_straight).empty()) return {};
  return "没有号码是因为勾选了“取 交 集”：大底里没有一个号码出现两次以上。取交集只留下在"
         "至少两次暂存的结果里都有的号码；只暂存了一次，或几次结果没有相同的号码时，请先取消"
         "“取 交 集”再选号。";
}

}  // namespace numsieve::results
