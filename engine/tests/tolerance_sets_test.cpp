// 容错组: survivors under sets of groups with ranges of failures, the
// single tolerance as one set, the run against a direct count over the group
// masks, and the per-set removals of 单条件淘汰.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>
#include <vector>

#include "engine/group_masks.h"
#include "engine/inputs.h"
#include "engine/run.h"
#include "engine/screening.h"
#include "engine/tolerance_rule.h"
#include "panel/catalogue.h"
#include "random_state.h"
#include "test_state.h"

namespace numsieve::engine {
namespace {

using panel::group_bit;
using panel::GroupId;
using panel::NumberType;
using panel::PanelState;
using panel::ToleranceSet;
using testing::check;

// 百位 1, 十位 2, 个位 3, 和值 6 and 跨度 2 checked. A number fails 百位,
// 十位, 个位 where its digit differs from 123, 和值 unless its digits sum to
// 6, 跨度 unless its span is 2.
PanelState five_groups(std::vector<ToleranceSet> sets) {
  PanelState s;
  check(s, "百位", "1");
  check(s, "十位", "2");
  check(s, "个位", "3");
  check(s, "和值", "6");
  check(s, "跨度", "2");
  s.tolerance_sets = std::move(sets);
  return s;
}

constexpr std::uint64_t kPositions =
    group_bit(GroupId::hundreds) | group_bit(GroupId::tens) | group_bit(GroupId::units);
constexpr std::uint64_t kShape = group_bit(GroupId::digit_sum) | group_bit(GroupId::span);

ToleranceSet set(const char* name, std::uint64_t groups, int min, int max) {
  return {name, groups, min, max};
}

struct SetCase {
  std::string name;
  std::vector<ToleranceSet> sets;
  std::string number;
  bool listed;
};
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class ToleranceSets : public ::testing::TestWithParam<SetCase> {};

TEST_P(ToleranceSets, HandWorkedNumbers) {
  const SetCase& c = GetParam();
  panel::RandomSource random(1);
  const Selection sel = run_selection(five_groups(c.sets), random);
  const bool listed =
      std::find(sel.result_list.begin(), sel.result_list.end(), c.number) != sel.result_list.end();
  EXPECT_EQ(listed, c.listed);
  ASSERT_EQ(sel.failed.size(), sel.result_list.size());
}

// The failures the cases rely on: 123 fails nothing; 124 fails 个位 (one
// position), 和值 (7) and 跨度 (3), both shape groups; 133 fails 十位 and 和值
// (7), its span is 2; 024 fails 百位 and 个位 and 跨度 (4), its sum is 6;
// 213 fails 百位 and 十位 only.
INSTANTIATE_TEST_SUITE_P(
    Engine, ToleranceSets,
    ::testing::Values(
        // 123 fails nothing.
        SetCase{"passes_everything", {set("a", kPositions, 0, 0)}, "123", true},
        SetCase{
            "at_max_of_each", {set("a", kPositions, 0, 1), set("b", kShape, 0, 2)}, "124", true},
        SetCase{
            "one_above_max", {set("a", kPositions, 0, 0), set("b", kShape, 0, 2)}, "124", false},
        SetCase{"one_above_max_second",
                {set("a", kPositions, 0, 1), set("b", kShape, 0, 1)},
                "124",
                false},
        // min: 123 fails 0 positions, so a set asking for at least one miss drops it.
        SetCase{"one_below_min", {set("a", kPositions, 1, 3)}, "123", false},
        SetCase{"at_min", {set("a", kPositions, 1, 3), set("b", kShape, 0, 2)}, "124", true},
        SetCase{
            "min_equals_count", {set("a", kPositions, 2, 2), set("b", kShape, 1, 1)}, "024", true},
        SetCase{"min_one_above_count",
                {set("a", kPositions, 3, 3), set("b", kShape, 1, 1)},
                "024",
                false},
        // Groups in no set are strict: 133 fails 跨度, which is in no set.
        SetCase{"strict_outside_sets", {set("a", kPositions, 0, 1)}, "133", false},
        SetCase{"strict_shape_passed", {set("a", kPositions, 0, 2)}, "213", true},
        // An empty set counts nothing and allows [0, 0]: every group strict.
        SetCase{"empty_set_strict", {set("a", 0, 0, 0)}, "213", false},
        SetCase{"empty_set_passes", {set("a", 0, 0, 0)}, "123", true},
        // A set of unchecked groups counts no failure: with min 1 nothing passes.
        SetCase{"unchecked_groups_min",
                {set("a", group_bit(GroupId::mod3_pattern), 1, 1)},
                "123",
                false}),
    testing::CaseName());

TEST(ToleranceSets, FailedGroupsAreListed) {
  panel::RandomSource random(1);
  const Selection sel =
      run_selection(five_groups({set("a", kPositions, 0, 2), set("b", kShape, 0, 2)}), random);
  const auto at = std::find(sel.result_list.begin(), sel.result_list.end(), "124");
  ASSERT_NE(at, sel.result_list.end());
  EXPECT_EQ(sel.failed[std::size_t(at - sel.result_list.begin())],
            group_bit(GroupId::units) | kShape);
}

// One set of every tested group with [0, k] selects exactly what the single
// tolerance k selects, with the same failed groups.
TEST(ToleranceSets, SingleToleranceIsOneSetOnRandomStates) {
  std::mt19937 g(2525);
  for (int i = 0; i < 300; ++i) {
    PanelState k = testing::random_state(g);
    k.tolerance = 1 + i % 4;
    k.tolerance_sets.clear();
    PanelState one = k;
    one.tolerance = 0;
    std::uint64_t all = 0;
    for (GroupId id : tolerance_groups(k)) all |= group_bit(id);
    one.tolerance_sets = {set("全部", all, 0, std::min(k.tolerance, std::popcount(all)))};
    if (k.tolerance > std::popcount(all)) continue;  // a set cannot allow more than it holds
    panel::RandomSource r1(9), r2(9);
    const Selection a = run_selection(k, r1);
    const Selection b = run_selection(one, r2);
    EXPECT_EQ(a.result_list, b.result_list) << "state " << i;
    EXPECT_EQ(a.failed, b.failed) << "state " << i;
    EXPECT_EQ(live_count(k), live_count(one)) << "state " << i;
  }
}

// Random sets over random panels: the survivors of a direct run are the
// candidates whose failed groups (read from the group masks) lie in every
// set's range and miss every strict group.
TEST(ToleranceSets, AgreesWithTheGroupMasksOnRandomStates) {
  std::mt19937 g(1818);
  for (int i = 0; i < testing::rounds(300); ++i) {
    PanelState s = testing::random_state(g);
    s.type = NumberType::direct;
    s.random_pick = false;
    s.tolerance = 0;
    const GroupMasks masks = group_masks(s);
    // Deal the tested groups (and a few untested ones) into up to eight sets.
    const int count = 1 + int(g() % panel::kMaxToleranceSets);
    s.tolerance_sets.assign(std::size_t(count), {});
    for (int k = 0; k < count; ++k) s.tolerance_sets[std::size_t(k)].name = std::to_string(k);
    for (std::size_t id = 0; id < panel::kGroupCount; ++id) {
      const unsigned pick = g() % (unsigned(count) + 2);  // count, count+1: strict
      if (pick < unsigned(count)) s.tolerance_sets[pick].groups |= std::uint64_t{1} << id;
    }
    for (ToleranceSet& t : s.tolerance_sets) {
      t.max = int(g() % unsigned(t.size() + 1));
      t.min = int(g() % unsigned(t.max + 1));
      if (g() % 3 == 0) t.min = 0;
    }
    std::vector<std::string> expected;
    for (int v : build_candidate_values(s)) {
      if (!masks.inputs.test(std::size_t(v))) continue;
      if (s.single.find(number_text(v)) != std::string::npos) continue;
      std::uint64_t failed = 0;
      for (GroupId grp : masks.groups)
        if (!masks.passing(grp).test(std::size_t(v))) failed |= group_bit(grp);
      bool ok = true;
      std::uint64_t in_sets = 0;
      for (const ToleranceSet& t : s.tolerance_sets) {
        const int n = std::popcount(failed & t.groups);
        ok = ok && n >= t.min && n <= t.max;
        in_sets |= t.groups;
      }
      ok = ok && (failed & ~in_sets) == 0;
      if (ok && std::find(expected.begin(), expected.end(), number_text(v)) == expected.end())
        expected.push_back(number_text(v));
    }
    panel::RandomSource random(1);
    EXPECT_EQ(run_selection(s, random).result_list, expected) << "state " << i;
    EXPECT_EQ(live_count(s), int(expected.size())) << "state " << i;
    const Screening sc = screen_conditions(s);
    EXPECT_EQ(sc.admitted, int(expected.size())) << "state " << i;
  }
}

TEST(ToleranceSets, GroupNumbersTakeTheirFewestFailures) {
  // 组选号, 和值 6 and 跨度 2 in one set [0, 1]: 015 (sum 6, span 5) fails 跨度
  // in every arrangement and is listed with it; 024 too.
  PanelState s;
  s.type = NumberType::group;
  check(s, "和值", "6");
  check(s, "跨度", "2");
  s.tolerance_sets = {set("形", kShape, 0, 1)};
  panel::RandomSource random(1);
  const Selection sel = run_selection(s, random);
  const auto at = std::find(sel.result_list.begin(), sel.result_list.end(), "015");
  ASSERT_NE(at, sel.result_list.end());
  EXPECT_EQ(sel.failed[std::size_t(at - sel.result_list.begin())], group_bit(GroupId::span));
  // 123 passes both.
  const auto passes = std::find(sel.result_list.begin(), sel.result_list.end(), "123");
  ASSERT_NE(passes, sel.result_list.end());
  EXPECT_EQ(sel.failed[std::size_t(passes - sel.result_list.begin())], 0u);
}

TEST(ToleranceSets, ScreeningCountsEachSet) {
  // Positions [0, 0], shape [1, 2]. Reaching: 1000. The positions set rules
  // out every number but 123 (999); the shape set rules out the numbers that
  // pass both 和值 6 and 跨度 2: the six arrangements of 123.
  const PanelState s = five_groups({set("位", kPositions, 0, 0), set("形", kShape, 1, 2)});
  const Screening sc = screen_conditions(s);
  ASSERT_EQ(sc.sets.size(), 2u);
  EXPECT_EQ(sc.sets[0].name, "位");
  EXPECT_EQ(sc.sets[0].removed_alone, 999);
  // Sum 6 and span 2: 123 and its five arrangements.
  EXPECT_EQ(sc.sets[1].removed_alone, 6);
  // 123 is in range for the positions and out of range only for the shape.
  EXPECT_EQ(sc.sets[1].removed_only, 1);
  EXPECT_EQ(sc.admitted, 0);
  // Without sets the table has no set lines.
  EXPECT_TRUE(screen_conditions(five_groups({})).sets.empty());
}

TEST(ToleranceRule, SingleToleranceReadsAsOneSet) {
  PanelState s = five_groups({});
  s.tolerance = 2;
  const std::vector<GroupId> tested = tolerance_groups(s);
  const ToleranceRule rule = tolerance_rule(s, tested);
  ASSERT_EQ(rule.count, 1);
  EXPECT_EQ(rule.ranges[0].groups, kPositions | kShape);
  EXPECT_EQ(rule.ranges[0].min, 0);
  EXPECT_EQ(rule.ranges[0].max, 2);
  EXPECT_EQ(rule.strict, 0u);
  s.tolerance = 0;
  EXPECT_FALSE(tolerance_rule(s, tested).active());
}

}  // namespace
}  // namespace numsieve::engine
