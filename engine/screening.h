#pragma once
// 单条件淘汰: for each condition group the run tests, how many of the numbers
// reaching the conditions it would remove on its own, and how many only it
// removes. Built on group_masks (the run's own per-group sets).
//
// The numbers reaching the conditions are the candidates of the method that
// pass the number type, the 复式排除 boxes and the 单式排除 box. In the three
// 组选 types they are counted as group numbers (sorted forms): a group
// removes a group number when no arrangement of it among the candidates
// passes the group.

#include <string>
#include <vector>

#include "panel/catalogue.h"
#include "panel/panel_state.h"

namespace numsieve::engine {

struct GroupScreening {
  panel::GroupId group;
  int removed_alone = 0;  // fail this group
  int removed_only = 0;   // fail this group and pass every other one
};

// With 容错组: for one set, how many of the numbers reaching the conditions
// its range rules out (the count of groups they fail in it lies outside), and
// how many only it rules out (every other set in range, every strict group
// passed).
struct SetScreening {
  std::string name;  // the set as the panel holds it
  int min = 0;
  int max = 0;
  int removed_alone = 0;
  int removed_only = 0;
};

struct Screening {
  int candidates = 0;  // numbers reaching the conditions
  int survivors = 0;   // numbers passing every group (the run without trim at 容错 0)
  std::vector<GroupScreening> groups;  // the tested groups, in run order
  // With 容错组 only: the numbers the sets admit (the run without trim), and
  // each set's removals, in the order of the sets.
  int admitted = 0;
  std::vector<SetScreening> sets;
};

Screening screen_conditions(const panel::PanelState& state);

}  // namespace numsieve::engine
