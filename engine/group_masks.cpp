/*
 * Collects each tested group's passing numbers from a compiled plan.
 */
#include "engine/group_masks.h"

#include "engine/run_plan.h"

namespace numsieve::engine {

GroupMasks group_masks(const panel::PanelState& state) { return group_masks(RunPlan(state)); }

GroupMasks group_masks(const RunPlan& plan) {
  GroupMasks m;
  // Groups the plan does not test keep every bit set, so they read as restricting nothing.
  for (auto& bits : m.passes) bits.set();
  m.inputs = plan.ungrouped_set();
  for (panel::GroupId g : plan.tested_groups()) {
    std::bitset<1000>& bits = m.passes[panel::index_of(g)];
    bits = plan.group_set(g);
    if (!bits.all()) m.groups.push_back(g);
  }
  return m;
}

}  // namespace numsieve::engine
