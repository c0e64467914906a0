/*
 * Works out which of the 1000 number values pass a panel state's ungrouped conditions and which
 * pass each tested group, as one bitset per test.
 */
#include "engine/group_masks.h"

#include "engine/run_plan.h"

namespace numsieve::engine {

GroupMasks group_masks(const panel::PanelState& state) {
  const RunPlan plan(state);
  GroupMasks m;
  // Groups that are not tested keep a full mask and so exclude nothing.
  for (auto& bits : m.passes) bits.set();
  for (int v = 0; v < 1000; ++v)
    if (plan.passes_ungrouped(v)) m.inputs.set(std::size_t(v));
  for (panel::GroupId g : plan.tested_groups()) {
    std::bitset<1000>& bits = m.passes[panel::index_of(g)];
    for (int v = 0; v < 1000; ++v)
      if (!plan.passes_group(g, v)) bits.reset(std::size_t(v));
    if (!bits.all()) m.groups.push_back(g);
  }
  return m;
}

}  // namespace numsieve::engine
