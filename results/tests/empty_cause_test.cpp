// The line beside an empty report when 取 交 集 is why nothing survived, and
// what a screen reader hears when a report arrives.
#include "results/empty_cause.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "panel/catalogue.h"
#include "panel/random_source.h"
#include "results/announcement.h"
#include "results/report.h"
#include "results/run_report.h"

namespace numsieve::results {
namespace {

using panel::PanelState;

struct Case {
  const char* name;
  std::function<void(PanelState&)> set;
  bool blames_intersect;
};

// Each case is run for real: the line speaks only of a run that kept nothing.
TEST(IntersectEmptyLine, OnlyWhenTheIntersectionIsEmpty) {
  const int sum_27 = panel::group(panel::GroupId::digit_sum).first + 27;
  const std::vector<Case> cases = {
      {"one kept result, no condition", [](PanelState& s) { s.base = std::string("123 456 789 "); },
       true},
      {"two kept results without a common number",
       [](PanelState& s) { s.base = std::string("123 456 789 111 222 "); }, true},
      {"组选转直: the arrangements of 123 meet 132 only once each",
       [](PanelState& s) {
         s.to_straight = true;
         s.base = std::string("123 456 ");
       },
       true},
      {"a common number the conditions remove",
       [&](PanelState& s) {
         s.base = std::string("123 456 123 ");
         s.checked.set(std::size_t(sum_27));
       },
       false},
      {"an empty box", [](PanelState& s) { s.base = std::string("  "); }, false},
      {"取 交 集 off, the conditions remove all",
       [&](PanelState& s) {
         s.intersect = false;
         s.base = std::string("123 ");
         s.checked.set(std::size_t(sum_27));
       },
       false},
      {"another method", [](PanelState& s) { s.method = panel::Method::positional; }, false},
  };
  for (const Case& c : cases) {
    PanelState s;
    s.method = panel::Method::base_set;
    s.intersect = true;
    c.set(s);
    panel::RandomSource random(1);
    const RunReport run = run_and_report(s, random);
    const std::string line = intersect_empty_line(s, run.selection.result_list.size());
    EXPECT_EQ(!line.empty(), c.blames_intersect) << c.name;
    if (c.blames_intersect) {
      // The report itself says what it always says.
      EXPECT_EQ(run.report, std::string(kEmptyReport)) << c.name;
      EXPECT_NE(line.find("取 交 集"), std::string::npos) << c.name;
    }
  }
}

TEST(IntersectEmptyLine, NeverForAResultThatHoldsNumbers) {
  PanelState s;
  s.method = panel::Method::base_set;
  s.intersect = true;
  s.base = std::string("123 ");
  EXPECT_EQ(intersect_empty_line(s, 1), "");
}

// What a screen reader hears when a report arrives.
TEST(RunAnnouncement, NamesTheTypeAndTheCount) {
  PanelState s;
  EXPECT_EQ(run_announcement(s, 63), "选号完成：符合条件的直选号共有 63 注");
  s.type = panel::NumberType::group6_group;
  EXPECT_EQ(run_announcement(s, 1), "选号完成：符合条件的组六组选号共有 1 注");
  EXPECT_EQ(run_announcement(s, 0), "选号完成：没有符合条件的号码");
}

}  // namespace
}  // namespace numsieve::results
