// Editing 容错组: the list stays valid whatever is asked (at most eight sets,
// a group in one set, ranges within the set's size, distinct short names).
#include <gtest/gtest.h>

#include "panel/tolerance_sets.h"

namespace numsieve::panel {
namespace {

TEST(ToleranceSets, AtMostEightWithUnusedNames) {
  ToleranceSets sets;
  for (std::size_t i = 0; i < kMaxToleranceSets; ++i) EXPECT_TRUE(add_set(sets));
  EXPECT_FALSE(add_set(sets));
  EXPECT_EQ(sets.size(), kMaxToleranceSets);
  EXPECT_EQ(sets[0].name, "组1");
  EXPECT_EQ(sets[7].name, "组8");
  remove_set(sets, 1);
  EXPECT_EQ(unused_set_name(sets), "组2");
  remove_set(sets, 99);  // nothing
  EXPECT_EQ(sets.size(), kMaxToleranceSets - 1);
}

TEST(ToleranceSets, AGroupIsInOneSetAndRangesFollowTheSize) {
  ToleranceSets sets;
  add_set(sets);
  add_set(sets);
  assign_group(sets, GroupId::digit_sum, 0);
  assign_group(sets, GroupId::span, 0);
  set_max(sets[0], 5);  // taken into the size
  EXPECT_EQ(sets[0].max, 2);
  set_min(sets[0], 2);
  EXPECT_EQ(sets[0].min, 2);
  // Moving 跨度 into set 1 takes it out of set 0, whose range shrinks with it.
  assign_group(sets, GroupId::span, 1);
  EXPECT_FALSE(sets[0].holds(GroupId::span));
  EXPECT_TRUE(sets[1].holds(GroupId::span));
  EXPECT_EQ(sets[0].max, 1);
  EXPECT_EQ(sets[0].min, 1);
  EXPECT_EQ(set_of(sets, GroupId::span), 1u);
  // Out of every set: strict.
  assign_group(sets, GroupId::span, sets.size());
  EXPECT_EQ(set_of(sets, GroupId::span), sets.size());
  // A toggle puts it in, and takes it out again.
  toggle_group(sets, GroupId::span, 0);
  EXPECT_TRUE(sets[0].holds(GroupId::span));
  toggle_group(sets, GroupId::span, 0);
  EXPECT_FALSE(sets[0].holds(GroupId::span));
}

TEST(ToleranceSets, MovingOneEndPastTheOtherMovesItAlong) {
  ToleranceSet s{
      "a", group_bit(GroupId::hundreds) | group_bit(GroupId::tens) | group_bit(GroupId::units), 1,
      1};
  set_min(s, 3);
  EXPECT_EQ(s.min, 3);
  EXPECT_EQ(s.max, 3);
  set_max(s, 0);
  EXPECT_EQ(s.min, 0);
  EXPECT_EQ(s.max, 0);
  set_min(s, -4);
  EXPECT_EQ(s.min, 0);
}

struct NameCase {
  const char* name;
  const char* text;
  NameProblem problem;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class SetName : public testing::TestWithParam<NameCase> {};

TEST_P(SetName, IsCheckedBeforeItIsTaken) {
  ToleranceSets sets;
  add_set(sets);
  add_set(sets);
  rename_set(sets, 0, "稳胆");
  EXPECT_EQ(rename_set(sets, 1, GetParam().text), GetParam().problem);
  if (GetParam().problem != NameProblem::none) {
    EXPECT_EQ(sets[1].name, "组2");
  } else {
    EXPECT_EQ(sets[1].name, GetParam().text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetName,
    testing::Values(NameCase{"plain", "冷门", NameProblem::none},
                    NameCase{"sixteen_characters", "一二三四五六七八九十一二三四五六",
                             NameProblem::none},
                    NameCase{"seventeen_characters", "一二三四五六七八九十一二三四五六七",
                             NameProblem::too_long},
                    NameCase{"empty", "", NameProblem::empty},
                    NameCase{"line_break", "a\r\nb", NameProblem::control_character},
                    NameCase{"taken", "稳胆", NameProblem::taken}),
    [](const testing::TestParamInfo<NameCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace numsieve::panel
