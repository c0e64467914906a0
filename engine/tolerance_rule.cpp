/*
 * Turns the panel's 容错 settings into one ToleranceRule of bit masks, limited to the groups in
 * `tested`; when sets are present, the single count is ignored.
 */
#include "engine/tolerance_rule.h"

namespace numsieve::engine {

ToleranceRule tolerance_rule(const panel::PanelState& state,
                             std::span<const panel::GroupId> tested) {
  ToleranceRule rule;
  rule.range_of.fill(-1);
  std::uint64_t all = 0;
  for (panel::GroupId g : tested) all |= panel::group_bit(g);
  rule.strict = all;
  if (!state.tolerance_sets.empty()) {
    for (const panel::ToleranceSet& s : state.tolerance_sets) {
      if (rule.count == int(rule.ranges.size())) break;
      for (panel::GroupId g : tested)
        if (s.holds(g)) rule.range_of[panel::index_of(g)] = std::int8_t(rule.count);
      // A set never counts an untested group. Groups in no set, or only in sets past the array's
      // capacity, stay in `strict`.
      rule.ranges[std::size_t(rule.count++)] = {s.groups & all, s.min, s.max};
      rule.strict &= ~s.groups;
    }
  } else if (state.tolerance > 0) {
    rule.ranges[0] = {all, 0, state.tolerance};
    for (panel::GroupId g : tested) rule.range_of[panel::index_of(g)] = 0;
    rule.count = 1;
    rule.strict = 0;
  }
  return rule;
}

}  // namespace numsieve::engine
