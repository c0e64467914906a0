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
    const auto n =
        std::count_if(rows.begin(), rows.end(), [&](const GroupRow& r) { return r.group == g.id; });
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
    for (GroupId g : m.groups)
      EXPECT_TRUE(m.passing(g).test(v)) << n << " " << panel::group(g).name;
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
  for (int i = 0; i < testing::rounds(1500); ++i) {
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
  EXPECT_GT(compared, testing::rounds(1500) / 5) << compared;
  EXPECT_GT(restricted, testing::rounds(1500) * 2 / 3) << restricted;
}

// Taken together, the masks are the compiled plan in every state, the 组选
// types and a switched-off 金选 included: a number passes the plan exactly when
// it is in `inputs` and in the set of every group that restricts.
TEST(GroupMasks, TogetherTheyAreThePlan) {
  std::mt19937 g(20261217);
  for (int i = 0; i < 600; ++i) {
    const PanelState s = testing::random_state(g);
    const RunPlan plan(s);
    const GroupMasks m = group_masks(s);
    for (int v = 0; v < 1000; ++v) {
      bool all = m.inputs.test(std::size_t(v));
      for (GroupId id : m.groups) all = all && m.passing(id).test(std::size_t(v));
      ASSERT_EQ(all, plan.passes(v)) << "state #" << i << " number " << v;
    }
  }
}

TEST(GroupMasks, OnlyGroupsThatLeaveSomethingOutInChainOrder) {
  PanelState s;
  testing::check(s, "废码", "7");
  testing::check(s, "和值", "6");
  testing::check(s, "百位", "3");
  testing::check_range(s, panel::group(GroupId::span).first,
                       panel::group(GroupId::span).last);  // restricts nothing
  testing::check(s, "百十合", "1");                        // 金选 off: not tested
  const GroupMasks m = group_masks(s);
  ASSERT_EQ(m.groups, (std::vector<GroupId>{GroupId::hundreds, GroupId::digit_sum, GroupId::dead}));
  EXPECT_EQ(m.passing(GroupId::digit_sum).count(), 28u);  // numbers with digit sum 6
  EXPECT_TRUE(m.passing(GroupId::hundreds).test(345));
  EXPECT_FALSE(m.passing(GroupId::hundreds).test(435));
  EXPECT_FALSE(m.passing(GroupId::dead).test(170));
  EXPECT_TRUE(m.passing(GroupId::sum_tail_bs).all());
}

TEST(GroupMasks, CompoundBoxesAreTheInputs) {
  PanelState s;
  s.exclude = true;
  s.compound[0] = "1234";  // more than three digits: the boxes take part
  const GroupMasks m = group_masks(s);
  EXPECT_TRUE(m.groups.empty());
  EXPECT_FALSE(m.inputs.test(123));
  EXPECT_TRUE(m.inputs.test(125));
  s.exclude = false;  // 排 除 off: the boxes are not read
  EXPECT_TRUE(group_masks(s).inputs.all());
}

// The kinds of number on which a group's values show at all; every other
// group shows on every number.
unsigned shown_on(GroupId g) {
  switch (g) {
    case GroupId::trio_pair:
    case GroupId::trio_single:
    case GroupId::trio_feature:
    case GroupId::rank_trio: return kTrio;
    case GroupId::rank_six: return kSix;
    default: return kLeopard | kTrio | kSix;
  }
}

// A number shows a button's value exactly when it passes the run's test of
// that button checked alone (废码: exactly when it fails it), on the kinds
// of number the group speaks of; on the others it shows nothing.
TEST(ShowsCaption, AgreesWithTheRunOfThatButtonAlone) {
  for (const GroupRow& row : group_rows()) {
    if (row.rule == GroupRule::history) continue;  // read against draws: history_values_test
    const panel::ConditionGroup& g = panel::group(row.group);
    for (int tag = g.first; tag <= g.last; ++tag) {
      PanelState s;
      s.gold = true;
      s.checked.set(std::size_t(tag));
      if (g.include_box) s.include[std::size_t(*g.include_box)] = true;
      const RunPlan plan(s);
      int shown = 0;
      for (int v = 0; v < 1000; ++v) {
        const bool of_kind = shown_on(row.group) & number_codes()[std::size_t(v)].kind;
        const bool passes = plan.passes_group(row.group, v);
        const bool expected = of_kind && (row.rule == GroupRule::dead ? !passes : passes);
        ASSERT_EQ(shows_caption(tag, v), expected)
            << g.name << " " << panel::caption_of_tag(tag) << " " << v;
        shown += expected;
      }
      EXPECT_GT(shown, 0) << g.name << " " << panel::caption_of_tag(tag);
    }
  }
}

TEST(ShowsCaption, NoButtonOrNoNumberShowsNothing) {
  const int hundreds_one = panel::tag_of_caption(panel::group(GroupId::hundreds), "1");
  EXPECT_TRUE(shows_caption(hundreds_one, 123));
  for (const auto& [tag, number] : std::vector<std::pair<int, int>>{{0, 123},
                                                                    {panel::kMaxTag + 1, 123},
                                                                    {-5, 123},
                                                                    {hundreds_one, -1},
                                                                    {hundreds_one, 1000}})
    EXPECT_FALSE(shows_caption(tag, number)) << tag << " " << number;
}

}  // namespace
}  // namespace numsieve::engine
