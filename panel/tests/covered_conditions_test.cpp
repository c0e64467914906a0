// What an input page covers of the condition frame, and the strip's line.
#include "panel/covered_conditions.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace numsieve::panel {
namespace {

// The input tab covers the frame's top 67 pixels (the tab's bottom, 196,
// less the frame's top, 129): the three position rows, not 胆码.
TEST(CoveredConditions, ThePageCoversThePositionRows) {
  EXPECT_EQ(covered_groups(67),
            (std::vector<GroupId>{GroupId::hundreds, GroupId::tens, GroupId::units}));
  EXPECT_EQ(covered_groups(0), std::vector<GroupId>{});
  EXPECT_EQ(covered_groups(12), std::vector<GroupId>{GroupId::hundreds});
  EXPECT_EQ(covered_groups(11), std::vector<GroupId>{});  // less than half a line
  EXPECT_EQ(covered_groups(78).back(), GroupId::banker);
}

struct Case {
  const char* name;
  std::function<void(PanelState&)> check;
  std::string expected;
};

TEST(CoveredConditions, TheLineNamesWhatRestricts) {
  const auto tag = [](GroupId g, int i) { return group(g).first + i; };
  const std::vector<Case> cases = {
      {"nothing checked", [](PanelState&) {}, ""},
      {"百位 1", [&](PanelState& s) { s.checked.set(std::size_t(tag(GroupId::hundreds, 0))); },
       "输入页遮住的条件：百位 1"},
      {"百位 0 comes first, as the row shows it",
       [&](PanelState& s) {
         s.checked.set(std::size_t(tag(GroupId::hundreds, 9)));  // caption 0
         s.checked.set(std::size_t(tag(GroupId::hundreds, 2)));
       },
       "输入页遮住的条件：百位 0 3"},
      {"two rows",
       [&](PanelState& s) {
         s.checked.set(std::size_t(tag(GroupId::units, 4)));
         s.checked.set(std::size_t(tag(GroupId::hundreds, 0)));
       },
       "输入页遮住的条件：百位 1；个位 5"},
      {"a whole row restricts nothing",
       [&](PanelState& s) {
         for (int i = 0; i < 10; ++i) s.checked.set(std::size_t(tag(GroupId::tens, i)));
       },
       ""},
      {"a row not covered is not named",
       [&](PanelState& s) { s.checked.set(std::size_t(tag(GroupId::digit_sum, 19))); }, ""},
  };
  const std::vector<GroupId> covered = covered_groups(67);
  for (const Case& c : cases) {
    PanelState s;
    c.check(s);
    EXPECT_EQ(covered_conditions_text(s, covered), c.expected) << c.name;
  }
}

// While the page is folded away the line says the rows can be changed, and
// stays when nothing covered is checked any more.
TEST(CoveredConditions, TheFoldedLineStaysWhenNothingIsLeft) {
  const std::vector<GroupId> covered = covered_groups(67);
  PanelState s;
  s.checked.set(std::size_t(group(GroupId::tens).first + 2));
  EXPECT_EQ(covered_conditions_text(s, covered, true), "输入页已收起，上面的行可以修改：十位 3");
  EXPECT_EQ(covered_values(s, covered), "十位 3");
  s.checked.reset();
  EXPECT_EQ(covered_conditions_text(s, covered, true), "输入页已收起，上面的行可以修改。");
  EXPECT_EQ(covered_conditions_text(s, covered, false), "");
}

}  // namespace
}  // namespace numsieve::panel
