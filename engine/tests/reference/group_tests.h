#pragma once
// The group rules of the selection run in their plain form, on a panel
// snapshot (tests only): the type filter and the group tests of the main and 金选 chains.
// They read captions from the catalogue and checked flags from the snapshot
// at each call. The run itself uses the compiled RunPlan (run_plan.h), which
// must agree with these functions for every number and every panel state.

#include <string_view>

#include "panel/panel_state.h"

namespace numsieve::engine {

// True when the number type rules the number out. `accepted_forms` is the
// text of the forms accepted so far, each followed by one space; the 组选
// types reject a number whose sorted form occurs in it.
bool rejected_by_type(panel::NumberType type, std::string_view number,
                      std::string_view accepted_forms);

// A condition group of the catalogue. Ordinary rule: passes when nothing is
// checked, else when `value` equals the caption of a checked button. Own
// rules, with `value` the number itself: 废码 fails a number holding a
// checked digit; 胆码 is ignored under 胆拖 and otherwise wants one checked
// digit when any is checked; 二码 is test_pair_group.
bool test_group(const panel::PanelState& state, panel::GroupId group, std::string_view value);

// A 金选 group: passes while 启用金选 is off, else the ordinary rule.
bool test_gold_group(const panel::PanelState& state, panel::GroupId group, std::string_view value);

// Both chains in their fixed order, and the history conditions after them,
// as the run applies them to one candidate (without the type filter): true
// when the number passes every test.
bool passes_all_groups(const panel::PanelState& state, std::string_view number);

// The 金选 chain alone (read whether or not 启用金选 is on).
bool passes_gold_chain(const panel::PanelState& state, std::string_view number);

}  // namespace numsieve::engine
