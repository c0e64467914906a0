// The per-group verdicts of group_masks.h agree with the run, and the run's
// row table covers the catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/group_masks.h"
#include "engine/inputs.h"
#include "engine/run.h"
#include "engine/run_plan.h"
#include "panel/catalogue.h"
#include "random_state.h"
#include "test_state.h"

namespace numsieve::engine {
namespace {

using panel::GroupId;
using panel::PanelState;

TEST(GroupRows, CoverEveryCatalogueGroupExactlyOnce) {
  const auto rows = group_rows();
  for (const panel::ConditionGroup& g : panel::condition_groups()) {
    const auto n = std::count_if(rows.begin(), rows.end(), [&](const GroupRow& r) { return r.group == g.id; });
    EXPECT_EQ(n, 1) << g.name;
  }
  EXPECT_EQ(rows.size(), panel::condition_groups().size());
}

TEST(GroupRows, GoldChainFollowsThePanelOfTheGroup) {
  // 组三特征 sits on the condition frame and is tested in the main chain.
  for (const GroupRow& r : group_rows())
    EXPECT_EQ(r.chain == Chain::gold, panel::group(r.group).place == panel::Place::gold_panel)
        << panel::group(r.group).name;
}

// Every button of every group checked (one 组三特征 button, so that it
// restricts), 金选 and 排 除 on: every group and the compound boxes give a
// test, which fills the plan exactly.
PanelState every_group_checked() {
  PanelState s;
  for (const panel::ConditionGroup& g : panel::condition_groups())
    for (int t = g.first; t <= g.last; ++t) s.checked.set(std::size_t(t));
  s.checked.reset(std::size_t(panel::group(GroupId::trio_feature).last));
  s.gold = true;
  s.exclude = true;
  s.compound[0] = "1234";
  return s;
}

TEST(GroupMasks, EveryGroupCheckedFillsThePlan) {
  const PanelState s = every_group_checked();
  const RunPlan plan(s);
  EXPECT_EQ(plan.test_count(), int(panel::kGroupCount) + 1);
  EXPECT_EQ(plan.tested_groups().size(), panel::kGroupCount);
  panel::RandomSource random(1);
  const Selection sel = run_selection(s, random);
  const GroupMasks m = group_masks(s);
  for (const std::string& n : sel.result_list) {
    const auto v = std::size_t(std::stoi(n));
    EXPECT_TRUE(m.inputs.test(v)) << n;
    for (GroupId g : m.groups) EXPECT_TRUE(m.passing(g).test(v)) << n << " " << panel::group(g).name;
  }
}

TEST(GroupMasks, OneCheckedButtonGivesItsGroupOnly) {
  PanelState s;
  testing::check(s, "百位", "1");
  const GroupMasks m = group_masks(s);
  ASSERT_EQ(m.groups, std::vector<GroupId>{GroupId::hundreds});
  EXPECT_EQ(m.passing(GroupId::hundreds).count(), 100u);
  EXPECT_TRUE(m.passing(GroupId::hundreds).test(150));
  EXPECT_FALSE(m.passing(GroupId::hundreds).test(250));
  EXPECT_TRUE(m.restricts(GroupId::hundreds));
  EXPECT_FALSE(m.restricts(GroupId::tens));
  EXPECT_TRUE(m.inputs.all());
}

TEST(GroupMasks, WholeRowCheckedRestrictsNothing) {
  PanelState s;
  testing::check_range(s, panel::group(GroupId::tens).first, panel::group(GroupId::tens).last);
  EXPECT_TRUE(group_masks(s).groups.empty());
}

// With everything that a group decides cleared, the run keeps exactly the
// candidates of the method, the number type and the single-exclusion box.
PanelState without_groups(PanelState s) {
  s.checked.reset();
  s.select_all.reset();
  s.include = {};
  s.gold = false;
  s.exclude = false;
  return s;
}

TEST(GroupMasks, IntersectionWithTheInputsIsTheRun) {
  std::mt19937 g(20261216);
  int compared = 0, restricted = 0;
  for (int i = 0; i < 1500; ++i) {
    PanelState s = testing::random_state(g);
    // The 组选 types keep the first passing arrangement of a group number,
    // which depends on the order of the tests; the direct types keep every
    // passing number, so the sets must match exactly.
    if (s.type == panel::NumberType::group || s.type == panel::NumberType::group6_group ||
        s.type == panel::NumberType::group3_group)
      s.type = panel::NumberType::direct;
    panel::RandomSource random(1);
    const std::vector<std::string> run = run_selection(s, random).result_list;
    const std::vector<std::string> open = run_selection(without_groups(s), random).result_list;
    const GroupMasks m = group_masks(s);
    std::vector<std::string> expected;
    for (const std::string& n : open) {
      const auto v = std::size_t(std::stoi(n));
      bool pass = m.inputs.test(v);
      for (GroupId id : m.groups) pass = pass && m.passing(id).test(v);
      if (pass) expected.push_back(n);
    }
    ASSERT_EQ(run, expected) << "state #" << i;
    for (const panel::ConditionGroup& grp : panel::condition_groups())
      EXPECT_EQ(m.restricts(grp.id),
                std::find(m.groups.begin(), m.groups.end(), grp.id) != m.groups.end())
          << "state #" << i << " " << grp.name;
    compared += !run.empty();
    restricted += !m.groups.empty();
  }
  EXPECT_GT(compared, 300) << compared;
  EXPECT_GT(restricted, 1000) << restricted;
}

}  // namespace
}  // namespace numsieve::engine
