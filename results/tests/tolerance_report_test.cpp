// Reports of a run with 容错: the tolerance line, the reasons after the
// listing, and keep-aside taking the listing only.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "panel/catalogue.h"
#include "panel/panel_state.h"
#include "results/keep_aside.h"
#include "results/report.h"

namespace {

using namespace numsieve;
using panel::GroupId;
using panel::PanelState;

// A tag of 0 means the caption was not found. ASSERT_NE then leaves only this helper: the test is
// marked as failed but its body goes on with the button unchecked.
void check(PanelState& s, std::string_view group, std::string_view caption) {
  const int tag = panel::tag_of_caption(group, caption);
  ASSERT_NE(tag, 0) << group << " " << caption;
  s.checked.set(std::size_t(tag));
}

// The mask of one group, with the bit placed at its catalogue index; masks are joined with | for a
// number that fails several groups.
std::uint64_t bit(GroupId g) { return std::uint64_t{1} << panel::index_of(g); }

// One digit is checked per position, so each number can fail at most three groups, and which ones
// can be read off its digits.
PanelState one_two_three(int tolerance) {
  PanelState s;
  check(s, "百位", "1");
  check(s, "十位", "2");
  check(s, "个位", "3");
  s.tolerance = tolerance;
  return s;
}

const std::vector<std::string> kList = {"123", "124", "923", "145"};
// Entry i belongs to `kList[i]`. 123 meets all conditions, 124 has the wrong last digit, 923 the
// wrong first, and 145 differs from 2 and 3 in the last two.
const std::vector<std::uint64_t> kFailed = {0, bit(GroupId::units), bit(GroupId::hundreds),
                                            bit(GroupId::tens) | bit(GroupId::units)};

// 个位 counts two failures, from 124 and 145. 123 is listed but gets no line among the reasons,
// because its mask is 0.
TEST(ToleranceReport, NamesTheToleranceAndListsTheReasons) {
  EXPECT_EQ(results::show_report(one_two_three(2), kList, kFailed),
            "百位：1 \r\n十位：2 \r\n个位：3 \r\n"
            "容错：允许每注不符合2个条件\r\n"
            "符合条件的直选号    共有4注\r\n"
            "123 124 923 145 \r\n"
            "\r\n容错明细：\r\n"
            "百位：1注不符合\r\n十位：1注不符合\r\n个位：2注不符合\r\n"
            "124 ×个位\r\n923 ×百位\r\n145 ×十位 ×个位\r\n");
}

// With tolerance 0 the masks must be ignored even when passed in. The plain report also ends right
// after the last number's space, without the CR LF that precedes the reasons.
TEST(ToleranceReport, ZeroToleranceIsThePlainReport) {
  const PanelState s = one_two_three(0);
  EXPECT_EQ(results::show_report(s, kList, kFailed), results::show_report(s, kList));
  EXPECT_EQ(results::show_report(s, kList),
            "百位：1 \r\n十位：2 \r\n个位：3 \r\n符合条件的直选号    共有4注\r\n123 124 923 145 ");
}

// Only the end is compared, so the test does not fix how the classes are laid out. An empty list
// gives the fixed empty text even though the tolerance is 1, with no tolerance line or reasons.
TEST(ToleranceReport, ClassifiedListingAndEmptyResult) {
  PanelState s = one_two_three(1);
  s.classification = panel::Classification::span;
  const std::vector<std::string> list = {"123", "124"};
  const std::vector<std::uint64_t> failed = {0, bit(GroupId::units)};
  const std::string report = results::show_report(s, list, failed);
  EXPECT_TRUE(report.ends_with(
      "124 \r\n\r\n容错明细：\r\n百位：0注不符合\r\n十位：0注不符合\r\n个位：1注不符合\r\n124 "
      "×个位\r\n"))
      << report;
  EXPECT_EQ(results::show_report(s, {}, {}), results::kEmptyReport);
}

// Missing masks must not drop the section: each group keeps its line with a count of 0, and no
// per-number lines follow.
TEST(ToleranceReport, WithoutTheFailedGroupsCountsAreZero) {
  const std::string report = results::show_report(one_two_three(1), kList, {});
  EXPECT_TRUE(
      report.ends_with("容错明细：\r\n百位：0注不符合\r\n十位：0注不符合\r\n个位：0注不符合\r\n"))
      << report;
}

// The reasons also contain numbers, such as 124 and 923, so taking text up to the end of the
// report would keep them twice. What is kept must equal what the same list gives with tolerance 0.
TEST(ToleranceReport, KeepAsideTakesTheListingOnly) {
  const PanelState s = one_two_three(2);
  const std::string report = results::show_report(s, kList, kFailed);
  EXPECT_EQ(results::kept_listing(report), "\r\n123 124 923 145 \r\n\r\n");
  const auto base = results::keep_aside(s, true, report);
  ASSERT_TRUE(base.has_value());
  const auto plain =
      results::keep_aside(one_two_three(0), true, results::show_report(one_two_three(0), kList));
  EXPECT_EQ(*base, *plain);
}

}  // namespace
