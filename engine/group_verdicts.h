#pragma once
// Per-group verdicts of a panel snapshot: for every condition group that
// restricts anything, the set of numbers (0..999) that pass that group alone,
// as the selection run tests it (same switches: method, 包含 boxes, 金选,
// number type). A number passes the run's condition tests exactly when it is
// in every verdict's set. Used to say which groups removed a number and to
// look numbers up without running the chains again.

#include <bitset>
#include <span>
#include <string_view>
#include <vector>

#include "panel/panel_state.h"

namespace numsieve::engine {

struct GroupVerdict {
  std::string_view name;     // the group's name ("和值"), or "复式排除"
  int first = 0;             // tag range (0..0 for 复式排除)
  int last = 0;
  std::bitset<1000> passes;  // bit v: the number v passes this group
};

// The groups of both chains that leave out at least one number, in chain
// order; 复式排除 first when it takes part.
std::vector<GroupVerdict> group_verdicts(const panel::PanelState& state);

// The first tags of the 41 catalogue groups in the order the run tests them.
std::span<const int> chain_order();

}  // namespace numsieve::engine
