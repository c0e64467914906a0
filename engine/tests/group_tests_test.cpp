// The plain group rules and the type filter, on single numbers.
#include <gtest/gtest.h>

#include <string>

#include "reference/group_tests.h"
#include "test_state.h"

namespace numsieve::engine {
namespace {

using panel::GroupId;
using panel::Method;
using panel::NumberType;
using panel::PanelState;

struct TypeCase {
  const char* name;
  NumberType type;
  const char* number;
  // Sorted forms taken so far, each followed by a space, as in "045 123 ".
  const char* accepted_forms;
  bool rejected;
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }
class TypeFilterTest : public ::testing::TestWithParam<TypeCase> {};
TEST_P(TypeFilterTest, Rejects) {
  const auto& c = GetParam();
  EXPECT_EQ(rejected_by_type(c.type, c.number, c.accepted_forms), c.rejected);
}
// The 组选 rows compare by sorted form: 321 becomes 123, so it is rejected when "123 " is already
// listed and kept when only "124 " is. The direct types ignore the list, which is why 777 and 312
// are kept although their own forms are in it.
INSTANTIATE_TEST_SUITE_P(
    Types, TypeFilterTest,
    ::testing::Values(
        TypeCase{"direct_keeps_leopard", NumberType::direct, "777", "777 ", false},
        TypeCase{"six_direct_drops_trio", NumberType::group6_direct, "112", "", true},
        TypeCase{"six_direct_keeps_six", NumberType::group6_direct, "312", "123 ", false},
        TypeCase{"trio_direct_drops_leopard", NumberType::group3_direct, "000", "", true},
        TypeCase{"trio_direct_keeps_trio", NumberType::group3_direct, "211", "", false},
        TypeCase{"group_drops_leopard", NumberType::group, "555", "", true},
        TypeCase{"group_drops_seen_form", NumberType::group, "321", "045 123 ", true},
        TypeCase{"group_keeps_new_form", NumberType::group, "321", "124 ", false},
        TypeCase{"six_group_drops_trio", NumberType::group6_group, "121", "", true},
        TypeCase{"trio_group_drops_seen", NumberType::group3_group, "121", "112 ", true},
        TypeCase{"trio_group_drops_six", NumberType::group3_group, "123", "", true}),
    testing::CaseName());

struct GroupCase {
  const char* name;
  PanelState state;
  panel::GroupId group;
  // What the group compares: the property's text for 和值, 百位 or 散度 ("13", "0", "5"), but the whole
  // number for 废码 and 胆码, which look at its digits.
  const char* value;
  bool passes;
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }
class GroupRuleTest : public ::testing::TestWithParam<GroupCase> {};
TEST_P(GroupRuleTest, Passes) {
  const auto& c = GetParam();
  // The 金选 groups have a rule function of their own, which also depends on the state's gold
  // switch, so the catalogue's place of the group decides which of the two is called.
  const bool gold = panel::group(c.group).place == panel::Place::gold_panel;
  EXPECT_EQ(
      gold ? test_gold_group(c.state, c.group, c.value) : test_group(c.state, c.group, c.value),
      c.passes);
}
// Builds a state with the given tags checked. The defaults leave 金选 off and the method positional,
// so only rows about the switch or 胆拖 need to name them.
PanelState checked(std::initializer_list<int> tags, bool gold = false,
                   Method m = Method::positional) {
  PanelState s = testing::with_checked(tags);
  s.gold = gold;
  s.method = m;
  return s;
}
// Tag order is not digit order: in 百位 tag 1 is the caption "1" and tag 10 is "0". 废码 works the
// other way round from the caption groups, since a checked digit rejects: with tag 243, 135 fails
// and 125 passes, the 3 being the difference. Tag 329 is 散度 "0", so the value "5" fails with 金选 on
// and passes with it off.
INSTANTIATE_TEST_SUITE_P(
    Groups, GroupRuleTest,
    ::testing::Values(
        GroupCase{"nothing_checked_passes", PanelState{}, GroupId::digit_sum, "13", true},
        GroupCase{"checked_caption_matches", checked({64}), GroupId::digit_sum, "13", true},
        GroupCase{"other_caption_fails", checked({64}), GroupId::digit_sum, "14", false},
        GroupCase{"all_checked_passes", testing::with_checked({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
                  GroupId::hundreds, "0", true},
        GroupCase{"hundreds_zero_is_tag_10", checked({10}), GroupId::hundreds, "0", true},
        GroupCase{"hundreds_tag_1_is_one", checked({1}), GroupId::hundreds, "0", false},
        GroupCase{"dead_digit_fails", checked({243}), GroupId::dead, "135", false},
        GroupCase{"dead_digit_absent_passes", checked({243}), GroupId::dead, "125", true},
        GroupCase{"banker_digit_present", checked({251, 259}), GroupId::banker, "190", true},
        GroupCase{"banker_digit_absent", checked({251, 259}), GroupId::banker, "234", false},
        GroupCase{"banker_ignored_under_banker_drag", checked({251}, false, Method::banker_drag),
                  GroupId::banker, "234", true},
        GroupCase{"gold_off_passes", checked({329}), GroupId::spread, "5", true},
        GroupCase{"gold_on_tests", checked({329}, true), GroupId::spread, "5", false},
        GroupCase{"gold_on_matches", checked({329}, true), GroupId::spread, "0", true}),
    testing::CaseName());

}  // namespace
}  // namespace numsieve::engine
