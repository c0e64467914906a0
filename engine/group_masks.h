#pragma once
// The verdict of every restricting group on every number, for features that
// need more than the survivors: how many checked groups a number fails, or
// which groups removed it. Built from the run's own compiled tests
// (run_plan.h), so a number passes the run's tests exactly when it passes
// `inputs` and every group's set.

#include <array>
#include <bitset>
#include <vector>

#include "panel/catalogue.h"
#include "panel/panel_state.h"

namespace numsieve::engine {

struct GroupMasks {
  // The groups that rule out at least one number 0..999 under the snapshot,
  // in the order the run tests them.
  std::vector<panel::GroupId> groups;
  // By group (index_of): the numbers 0..999 that pass its test. Every bit is
  // set for a group that restricts nothing.
  std::array<std::bitset<1000>, panel::kGroupCount> passes;
  // The numbers that pass the tests belonging to no group (the 复式排除 boxes
  // while 排 除 is on). The candidates, the number type and the 单式排除 box
  // are the run's own steps and are not part of these sets.
  std::bitset<1000> inputs;

  bool restricts(panel::GroupId g) const { return !passes[panel::index_of(g)].all(); }
  const std::bitset<1000>& passing(panel::GroupId g) const { return passes[panel::index_of(g)]; }
};

GroupMasks group_masks(const panel::PanelState& state);
// The masks of a plan already compiled (run_plan.h).
class RunPlan;
GroupMasks group_masks(const RunPlan& plan);

}  // namespace numsieve::engine
