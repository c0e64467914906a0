// The compiled run must agree with the plain group rules (group_tests.h) on
// every number, for many panel states drawn at random: a wrong mask, a
// missing group or a wrong include/exclude sense shows up here.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/digit_properties.h"
#include "engine/inputs.h"
#include "engine/run.h"
#include "panel/catalogue.h"
#include "panel_model/panel_model.h"
#include "random_state.h"
#include "reference/group_tests.h"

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

TEST(PlanAgreesWithRules, RandomPanelStates) {
  std::mt19937 g(20261215);
  int non_empty = 0;
  for (int i = 0; i < testing::rounds(2000); ++i) {
    const PanelState s = testing::random_state(g);
    panel::RandomSource random(1);
    const auto expected = reference_run(s);
    ASSERT_EQ(run_selection(s, random).result_list, expected) << "state #" << i;
    non_empty += !expected.empty();
  }
  // The states must leave survivors often enough to compare something.
  EXPECT_GT(non_empty, testing::rounds(2000) / 4) << non_empty;
}

}  // namespace
}  // namespace numsieve::engine
