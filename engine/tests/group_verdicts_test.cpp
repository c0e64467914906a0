// Per-group verdicts must add up to the compiled run: a number passes every
// test of the plan exactly when it is in every verdict's set. A verdict that
// reads a switch of another group (an include box, the shared select-all)
// or drops a group shows up here.
#include <gtest/gtest.h>

#include <random>

#include "engine/digit_properties.h"
#include "engine/group_verdicts.h"
#include "engine/run_plan.h"
#include "engine/tests/test_state.h"
#include "panel/catalogue.h"

namespace numsieve::engine {
namespace {

using panel::PanelState;

PanelState random_state(std::mt19937& g) {
  auto chance = [&](double p) { return std::bernoulli_distribution(p)(g); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(g); };
  PanelState s;
  for (const auto& group : panel::condition_groups()) {
    if (!chance(0.15)) continue;
    const double density = chance(0.2) ? 1.0 : 0.5;
    for (int t = group.first; t <= group.last; ++t)
      if (chance(density)) s.checked.set(std::size_t(t));
  }
  s.type = static_cast<panel::NumberType>(pick(6));
  s.method = static_cast<panel::Method>(pick(4));
  s.gold = chance(0.6);
  for (auto& inc : s.include) inc = chance(0.4);
  if (chance(0.1)) s.select_all.set(17);
  s.exclude = chance(0.3);
  for (auto& box : s.compound)
    for (int i = pick(6); i > 0; --i) box += char('0' + pick(10));
  if (chance(0.3)) s.single = "1234";
  return s;
}

TEST(GroupVerdicts, TogetherTheyAreThePlan) {
  std::mt19937 g(20261216);
  for (int i = 0; i < 600; ++i) {
    const PanelState s = random_state(g);
    const RunPlan plan(s);
    const auto verdicts = group_verdicts(s);
    for (int v = 0; v < 1000; ++v) {
      bool all = true;
      for (const auto& gv : verdicts) all = all && gv.passes.test(std::size_t(v));
      ASSERT_EQ(all, plan.passes(v)) << "state #" << i << " number " << v;
    }
  }
}

TEST(GroupVerdicts, OnlyGroupsThatLeaveSomethingOutInChainOrder) {
  PanelState s;
  testing::check(s, "百位", "3");
  testing::check(s, "和值", "6");
  testing::check_range(s, 41, 50);     // 跨度 all checked: restricts nothing
  testing::check(s, "百十合", "1");   // 金选 off: not tested
  testing::check(s, "废码", "7");
  const auto v = group_verdicts(s);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].name, "百位");
  EXPECT_EQ(v[1].name, "和值");
  EXPECT_EQ(v[2].name, "废码");
  EXPECT_EQ(v[1].passes.count(), 28u);  // numbers with digit sum 6
  EXPECT_TRUE(v[0].passes.test(345));
  EXPECT_FALSE(v[0].passes.test(435));
  EXPECT_FALSE(v[2].passes.test(170));
}

TEST(GroupVerdicts, CompoundExclusionIsItsOwnEntry) {
  PanelState s;
  s.exclude = true;
  s.compound[0] = "1234";  // more than three digits: the boxes take part
  const auto v = group_verdicts(s);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].name, "复式排除");
  EXPECT_FALSE(v[0].passes.test(123));
  EXPECT_TRUE(v[0].passes.test(125));
}

}  // namespace
}  // namespace numsieve::engine
