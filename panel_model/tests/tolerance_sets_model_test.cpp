// 容错组 in the panel model: each edit heard once as kTolerance when it
// changes something, the sets replacing the single tolerance, reset and a
// loaded state.
#include <gtest/gtest.h>

#include <vector>

#include "panel_model/panel_model.h"

namespace numsieve::panel {
namespace {

TEST(PanelModelToleranceSets, EditsAreHeardWhenTheyChangeSomething) {
  RandomSource random(1);
  PanelModel m(random);
  m.set_tolerance(2);
  std::vector<std::uint32_t> notes;
  m.set_observer([&](std::uint32_t c) { notes.push_back(c); });
  ASSERT_TRUE(m.add_tolerance_set());
  EXPECT_EQ(m.state().tolerance, 0);  // the sets replace the single tolerance
  m.toggle_tolerance_group(GroupId::digit_sum, 0);
  m.set_tolerance_max(0, 1);
  m.set_tolerance_max(0, 1);  // no change, not heard
  m.set_tolerance(3);         // ignored while a set exists
  EXPECT_EQ(m.rename_tolerance_set(0, "冷门"), NameProblem::none);
  EXPECT_EQ(m.rename_tolerance_set(0, ""), NameProblem::empty);
  m.set_tolerance_min(5, 1);  // no such set
  EXPECT_EQ(notes, (std::vector<std::uint32_t>(4, kTolerance)));
  EXPECT_EQ(m.state().tolerance, 0);
  const ToleranceSet& s = m.state().tolerance_sets.at(0);
  EXPECT_EQ(s.name, "冷门");
  EXPECT_EQ(s.groups, group_bit(GroupId::digit_sum));
  EXPECT_EQ(s.max, 1);
  // Out of every set, the range follows the size.
  m.assign_tolerance_group(GroupId::digit_sum, 99);
  EXPECT_EQ(m.state().tolerance_sets.at(0).max, 0);
  m.remove_tolerance_set(0);
  EXPECT_TRUE(m.state().tolerance_sets.empty());
  m.set_tolerance(3);  // heard again once the sets are gone
  EXPECT_EQ(m.state().tolerance, 3);
}

TEST(PanelModelToleranceSets, ResetAndOpenState) {
  RandomSource random(1);
  PanelModel m(random);
  PanelState loaded;
  loaded.tolerance = 2;  // a state holding both keeps the sets
  loaded.tolerance_sets = {{"a", group_bit(GroupId::span), 0, 1}};
  m.open_state(loaded);
  EXPECT_EQ(m.state().tolerance_sets, loaded.tolerance_sets);
  EXPECT_EQ(m.state().tolerance, 0);
  std::vector<std::uint32_t> notes;
  m.set_observer([&](std::uint32_t c) { notes.push_back(c); });
  m.reset_panel();
  EXPECT_TRUE(m.state().tolerance_sets.empty());
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_TRUE(notes[0] & kTolerance);
}

}  // namespace
}  // namespace numsieve::panel
