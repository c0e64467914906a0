// Reports of a run with 容错组: a line per set before the count line, the
// reasons by set after the listing, and keep-aside taking the listing only.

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
using panel::group_bit;
using panel::GroupId;
using panel::PanelState;

// Fails the test if the caption is unknown, which shows as tag 0. The early return leaves this
// helper only, not the test that called it.
void check(PanelState& s, std::string_view group, std::string_view caption) {
  const int tag = panel::tag_of_caption(group, caption);
  ASSERT_NE(tag, 0) << group << " " << caption;
  s.checked.set(std::size_t(tag));
}

// 百位 1, 十位 2, 个位 3, 和值 6: positions in 稳胆 [0, 1], 和值 strict.
PanelState sets_state() {
  PanelState s;
  check(s, "百位", "1");
  check(s, "十位", "2");
  check(s, "个位", "3");
  check(s, "和值", "6");
  // The fields are name, group mask, minimum and maximum of failed groups. 跨度 is put in the second
  // set without being checked, so that set names a group the run does not test. Its minimum of 1
  // means a number meeting 个位 would not qualify.
  s.tolerance_sets = {{"稳胆", group_bit(GroupId::hundreds) | group_bit(GroupId::tens), 0, 1},
                      {"冷门", group_bit(GroupId::units) | group_bit(GroupId::span), 1, 1}};
  return s;
}

const std::vector<std::string> kList = {"114", "024", "213"};
// Entry i holds the failed groups of `kList[i]`. For example 114 has 1 where 十位 wants 2 and 4
// where 个位 wants 3, while its digits still add up to 6.
const std::vector<std::uint64_t> kFailed = {
    group_bit(GroupId::tens) | group_bit(GroupId::units),
    group_bit(GroupId::hundreds) | group_bit(GroupId::units),
    group_bit(GroupId::hundreds) | group_bit(GroupId::units)};

// Each mask has exactly one bit inside 稳胆, hence 0 numbers with no failure and 3 with one. 冷门 runs
// from 1 to 1 and so has a single count. 跨度 is named in the set's line above but has no line among
// the reasons, because it is not tested.
TEST(ToleranceSetsReport, NamesEachSetAndTheGroupsFailedInIt) {
  EXPECT_EQ(results::show_report(sets_state(), kList, kFailed),
            "百位：1 \r\n十位：2 \r\n个位：3 \r\n和值：6 \r\n"
            "容错组 稳胆（百位 十位）：允许每注不符合0～1个条件\r\n"
            "容错组 冷门（个位 跨度）：允许每注不符合1～1个条件\r\n"
            "其余条件：每注必须全部符合\r\n"
            "符合条件的直选号    共有3注\r\n"
            "114 024 213 \r\n"
            "\r\n容错明细：\r\n"
            "容错组 稳胆：不符合0个的0注，不符合1个的3注\r\n"
            "百位：2注不符合\r\n十位：1注不符合\r\n"
            "容错组 冷门：不符合1个的3注\r\n"
            "个位：3注不符合\r\n"
            "114 稳胆×十位 冷门×个位\r\n"
            "024 稳胆×百位 冷门×个位\r\n"
            "213 稳胆×百位 冷门×个位\r\n");
}

// The only checked group belongs to a set, so the line about the remaining conditions must be
// absent. A set without groups is still reported: no number can fail anything in it, so its one
// number counts under 0.
TEST(ToleranceSetsReport, EmptySetAndNoStrictGroup) {
  PanelState s;
  check(s, "和值", "6");
  s.tolerance_sets = {{"全部", group_bit(GroupId::digit_sum), 0, 1}, {"空", 0, 0, 0}};
  EXPECT_EQ(results::show_report(s, std::vector<std::string>{"123"}, std::vector<std::uint64_t>{0}),
            "和值：6 \r\n"
            "容错组 全部（和值）：允许每注不符合0～1个条件\r\n"
            "容错组 空（无条件）：允许每注不符合0～0个条件\r\n"
            "符合条件的直选号    共有1注\r\n"
            "123 \r\n"
            "\r\n容错明细：\r\n"
            "容错组 全部：不符合0个的1注，不符合1个的0注\r\n"
            "和值：0注不符合\r\n"
            "容错组 空：不符合0个的1注\r\n");
}

// The kept text must stop before the reasons, which repeat all three numbers at the start of their
// lines.
TEST(ToleranceSetsReport, KeepAsideTakesTheListingOnly) {
  const std::string report = results::show_report(sets_state(), kList, kFailed);
  EXPECT_EQ(results::kept_listing(report), "\r\n114 024 213 \r\n\r\n");
}

}  // namespace
