// The compiled run must agree with the plain group rules (group_tests.h) on
// every number, for many panel states drawn at random: a wrong mask, a
// missing group or a wrong include/exclude sense shows up here.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/digit_properties.h"
#include "engine/group_tests.h"
#include "engine/inputs.h"
#include "engine/run.h"
#include "panel/catalogue.h"
#include "panel/panel_model.h"

namespace numsieve::engine {
namespace {

using panel::PanelState;

// The run written out step by step with the plain rules and texts.
std::vector<std::string> reference_run(PanelState s) {
  s.digits = normalise_digit_box(s.digits);
  s.banker = normalise_digit_box(s.banker);
  s.drag = normalise_digit_box(s.drag);
  if (s.exclude)
    for (auto& box : s.compound) box = normalise_digit_box(box);
  const bool per_group = s.type == panel::NumberType::group ||
                         s.type == panel::NumberType::group6_group ||
                         s.type == panel::NumberType::group3_group;
  std::string accepted_forms;
  std::vector<std::string> result;
  for (const std::string& entry : build_candidates(s)) {
    if (rejected_by_type(s.type, entry, accepted_forms)) continue;
    if (!passes_all_groups(s, entry)) continue;
    const std::string form = per_group ? sorted_form(entry) : entry;
    accepted_forms += form + " ";
    if (s.single.find(form) == std::string::npos) result.push_back(form);
  }
  return result;
}

PanelState random_state(std::mt19937& g) {
  auto chance = [&](double p) { return std::bernoulli_distribution(p)(g); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(g); };
  auto digits = [&](int max_len) {
    std::string s;
    for (int i = pick(max_len + 1); i > 0; --i) s += char('0' + pick(10));
    return s;
  };
  PanelState s;
  for (const auto& group : panel::condition_groups()) {
    if (!chance(0.12)) continue;
    const double density = chance(0.2) ? 1.0 : 0.6;
    for (int t = group.first; t <= group.last; ++t)
      if (chance(density)) s.checked.set(std::size_t(t));
  }
  s.type = static_cast<panel::NumberType>(pick(6));
  s.method = chance(0.6) ? panel::Method::positional : static_cast<panel::Method>(pick(4));
  s.gold = chance(0.6);
  for (auto& inc : s.include) inc = chance(0.4);
  if (chance(0.1)) s.select_all.set(17);
  s.digits = digits(10);
  s.banker = digits(3);
  s.drag = digits(9);
  s.position = pick(5) - 1;
  s.base = digits(3) + " " + digits(4) + "，" + digits(3) + "\r\n" + digits(6) + " " + digits(3);
  s.intersect = chance(0.2);
  s.to_straight = chance(0.3);
  s.exclude = chance(0.3);
  for (auto& box : s.compound) box = chance(0.5) ? digits(7) : "";
  if (chance(0.3)) s.single = digits(4) + " " + digits(3);
  return s;
}

TEST(PlanAgreesWithRules, RandomPanelStates) {
  std::mt19937 g(20261215);
  int non_empty = 0;
  for (int i = 0; i < 2000; ++i) {
    const PanelState s = random_state(g);
    panel::RandomSource random(1);
    const auto expected = reference_run(s);
    ASSERT_EQ(run_selection(s, random), expected) << "state #" << i;
    non_empty += !expected.empty();
  }
  // The states must leave survivors often enough to compare something.
  EXPECT_GT(non_empty, 500) << non_empty;
}

}  // namespace
}  // namespace numsieve::engine
