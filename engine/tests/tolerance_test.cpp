// 容错: survivors with a tolerance, the groups each one failed, the live
// count and the per-group removal table.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/group_masks.h"
#include "engine/inputs.h"
#include "engine/property_codes.h"
#include "engine/run.h"
#include "engine/screening.h"
#include "panel/catalogue.h"
#include "random_state.h"
#include "test_state.h"

namespace numsieve::engine {
namespace {

using panel::GroupId;
using panel::NumberType;
using panel::PanelState;
using testing::CaseName;
using testing::check;

std::uint64_t bits(std::initializer_list<GroupId> groups) {
  std::uint64_t b = 0;
  for (GroupId g : groups) b |= std::uint64_t{1} << panel::index_of(g);
  return b;
}

// 百位 1, 十位 2, 个位 3 checked: a number fails one group per position that
// differs from 123.
PanelState one_two_three(int tolerance, NumberType type = NumberType::direct) {
  PanelState s;
  check(s, "百位", "1");
  check(s, "十位", "2");
  check(s, "个位", "3");
  s.tolerance = tolerance;
  s.type = type;
  return s;
}

struct ToleranceCase {
  std::string name;
  PanelState state;
  std::string number;
  bool listed;
  std::uint64_t failed;  // when listed
};
void PrintTo(const ToleranceCase& c, std::ostream* os) { *os << c.name; }

class Tolerance : public ::testing::TestWithParam<ToleranceCase> {};

TEST_P(Tolerance, SurvivorsAndTheGroupsTheyFailed) {
  const ToleranceCase& c = GetParam();
  panel::RandomSource random(1);
  const Selection sel = run_selection(c.state, random);
  const auto at = std::find(sel.result_list.begin(), sel.result_list.end(), c.number);
  ASSERT_EQ(at != sel.result_list.end(), c.listed);
  if (c.state.tolerance == 0) {
    EXPECT_TRUE(sel.failed.empty());
    return;
  }
  ASSERT_EQ(sel.failed.size(), sel.result_list.size());
  if (c.listed) {
    EXPECT_EQ(sel.failed[std::size_t(at - sel.result_list.begin())], c.failed);
  }
}

PanelState single_excluded(PanelState s, std::string text) {
  s.single = std::move(text);
  return s;
}

PanelState group_with_sum(int tolerance) {
  PanelState s;
  s.type = NumberType::group;
  check(s, "百位", "1");
  check(s, "和值", "6");
  s.tolerance = tolerance;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Engine, Tolerance,
    ::testing::Values(ToleranceCase{"k0_exact", one_two_three(0), "123", true, 0},
                      ToleranceCase{"k0_one_off", one_two_three(0), "124", false, 0},
                      ToleranceCase{"k1_passes_all", one_two_three(1), "123", true, 0},
                      ToleranceCase{"k1_fails_exactly_one", one_two_three(1), "124", true,
                                    bits({GroupId::units})},
                      ToleranceCase{"k1_fails_the_hundreds", one_two_three(1), "923", true,
                                    bits({GroupId::hundreds})},
                      ToleranceCase{"k1_fails_two", one_two_three(1), "145", false, 0},
                      ToleranceCase{"k2_fails_exactly_two", one_two_three(2), "145", true,
                                    bits({GroupId::tens, GroupId::units})},
                      ToleranceCase{"k2_fails_three", one_two_three(2), "456", false, 0},
                      ToleranceCase{"k3_fails_three", one_two_three(3), "456", true,
                                    bits({GroupId::hundreds, GroupId::tens, GroupId::units})},
                      // The 单式排除 box and the number type stay strict.
                      ToleranceCase{"k1_single_box_strict",
                                    single_excluded(one_two_three(1), "124"), "124", false, 0},
                      ToleranceCase{"k1_type_strict", one_two_three(1, NumberType::group6_direct),
                                    "122", false, 0},
                      ToleranceCase{"k1_type_admits", one_two_three(1, NumberType::group6_direct),
                                    "124", true, bits({GroupId::units})},
                      // 组选: 015 fails 百位 as 015 but passes every group as 105, so it
                      // is listed with no failed group; 024 (sum 6) fails 百位 in every
                      // arrangement.
                      ToleranceCase{"group_best_arrangement", group_with_sum(1), "015", true, 0},
                      ToleranceCase{"group_every_arrangement_fails", group_with_sum(1), "024", true,
                                    bits({GroupId::hundreds})},
                      ToleranceCase{"group_fails_both", group_with_sum(1), "779", false, 0}),
    CaseName{});

TEST(Tolerance, CountsOfTheHandCases) {
  panel::RandomSource random(1);
  // At most one position differs from 123: 1 + 3 * 9; at least one matches: 1000 - 9^3.
  EXPECT_EQ(run_selection(one_two_three(1), random).result_list.size(), 28u);
  EXPECT_EQ(run_selection(one_two_three(2), random).result_list.size(), 271u);
  EXPECT_EQ(run_selection(one_two_three(3), random).result_list.size(), 1000u);
}

// The survivors of a direct-type run with tolerance k are the candidates
// that pass the ungrouped tests and fail at most k of the group masks.
TEST(Tolerance, AgreesWithTheGroupMasksOnRandomStates) {
  std::mt19937 g(1313);
  for (int i = 0; i < testing::rounds(300); ++i) {
    PanelState s = testing::random_state(g);
    s.type = NumberType::direct;
    s.random_pick = false;
    s.tolerance = 1 + i % 3;
    const GroupMasks masks = group_masks(s);
    std::vector<std::string> expected;
    const auto excluded = [&](int v) { return s.single.find(number_text(v)) != std::string::npos; };
    for (int v : build_candidate_values(s)) {
      if (!masks.inputs.test(std::size_t(v)) || excluded(v)) continue;
      int fails = 0;
      for (GroupId grp : masks.groups) fails += masks.passing(grp).test(std::size_t(v)) ? 0 : 1;
      if (fails <= s.tolerance &&
          std::find(expected.begin(), expected.end(), number_text(v)) == expected.end())
        expected.push_back(number_text(v));
    }
    panel::RandomSource random(1);
    EXPECT_EQ(run_selection(s, random).result_list, expected) << "state " << i;
  }
}

TEST(LiveCount, EqualsTheRunWithoutTrimOnRandomStates) {
  std::mt19937 g(77);
  for (int i = 0; i < 400; ++i) {
    PanelState s = testing::random_state(g);
    s.random_pick = i % 2 == 0;
    s.pick_count = std::string(1, '5');  // (a literal trips a false -Wrestrict of GCC 12)
    s.tolerance = i % 4 == 3 ? 1 : 0;
    PanelState untrimmed = s;
    untrimmed.random_pick = false;
    panel::RandomSource random(1);
    EXPECT_EQ(live_count(s), int(run_selection(untrimmed, random).result_list.size()))
        << "state " << i;
  }
}

TEST(Screening, RemovalsOfTheHandCase) {
  // 0..999 reach the conditions; each position group alone removes the 900
  // numbers with another digit there, and only it removes the 9 numbers that
  // differ from 123 in that position alone.
  const Screening s = screen_conditions(one_two_three(0));
  EXPECT_EQ(s.candidates, 1000);
  EXPECT_EQ(s.survivors, 1);
  ASSERT_EQ(s.groups.size(), 3u);
  for (const GroupScreening& g : s.groups) {
    EXPECT_EQ(g.removed_alone, 900) << panel::group(g.group).name;
    EXPECT_EQ(g.removed_only, 9) << panel::group(g.group).name;
  }
}

TEST(Screening, GroupNumbersCountOnce) {
  // 组选号: 120 组六 and 90 组三 group numbers; 和值 6 keeps 006 015 024 033
  // 114 123 (222 is a 豹子, not a 组选 number).
  PanelState st;
  st.type = NumberType::group;
  check(st, "和值", "6");
  const Screening s = screen_conditions(st);
  EXPECT_EQ(s.candidates, 210);
  EXPECT_EQ(s.survivors, 6);
  ASSERT_EQ(s.groups.size(), 1u);
  EXPECT_EQ(s.groups[0].removed_alone, s.candidates - 6);
  EXPECT_EQ(s.groups[0].removed_only, s.candidates - 6);
}

TEST(Screening, SurvivorsEqualTheLiveCountOnRandomStates) {
  std::mt19937 g(4242);
  for (int i = 0; i < 200; ++i) {
    PanelState s = testing::random_state(g);
    s.tolerance = 0;
    EXPECT_EQ(screen_conditions(s).survivors, live_count(s)) << "state " << i;
  }
}

}  // namespace
}  // namespace numsieve::engine
