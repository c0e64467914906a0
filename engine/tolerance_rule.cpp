#include "engine/tolerance_rule.h"

namespace numsieve::engine {

ToleranceRule tolerance_rule(const panel::PanelState& state,
                             std::span<const panel::GroupId> tested) {
  ToleranceRule rule;
  std::uint64_t all = 0;
  for (panel::GroupId g : tested) all |= panel::group_bit(g);
  rule.strict = all;
  if (!state.tolerance_sets.empty()) {
    for (const panel::ToleranceSet& s : state.tolerance_sets) {
      if (rule.count == int(rule.ranges.size())) break;
      rule.ranges[std::size_t(rule.count++)] = {s.groups & all, s.min, s.max};
      rule.strict &= ~s.groups;
      rule.failure_limit += s.max;
    }
  } else if (state.tolerance > 0) {
    rule.ranges[0] = {all, 0, state.tolerance};
    rule.count = 1;
    rule.strict = 0;
    rule.failure_limit = state.tolerance;
  }
  return rule;
}

}  // namespace numsieve::engine
