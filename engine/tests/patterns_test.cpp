// Pattern properties and the rules of the pattern groups.
#include <gtest/gtest.h>

#include <string>

#include "engine/digit_properties.h"
#include "engine/patterns.h"
#include "reference/pattern_tests.h"
#include "test_state.h"

namespace numsieve::engine {
namespace {

using panel::IncludeBox;
using panel::PanelState;
using testing::check;
using testing::check_range;

// One row calls one property function on one number, so a single table can cover functions that
// share this signature.
struct TextCase {
  const char* name;
  const char* number;
  std::string_view (*fn)(std::string_view);
  const char* expected;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
class PatternPropertyTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(PatternPropertyTest, GivesTheText) {
  const auto& c = GetParam();
  EXPECT_EQ(c.fn(c.number), c.expected);
}
// 9 and 0 count as neighbours, so 890 is three in a row and 059 holds a pair. The order functions
// still compare plain digit values: 905 is high-low because 9 stands before 0. Where no single
// pair of neighbours exists, as in 123, 135 or 555, the position, parity and order functions give
// "lll". The "0" for a missing repeated or single digit cannot be told from a real 0, so a rule
// has to look at the kind of number as well.
const TextCase kPatternCases[] = {
    {"three_in_a_row_890", "890", consecutive_kind, "三连"},
    {"three_in_a_row_901", "901", consecutive_kind, "三连"},
    {"three_in_a_row_123", "312", consecutive_kind, "三连"},
    {"zero_nine_neighbours_090", "090", consecutive_kind, "连号"},
    {"zero_nine_neighbours_909", "909", consecutive_kind, "连号"},
    {"zero_nine_neighbours_059", "059", consecutive_kind, "连号"},
    {"leopard_not_consecutive", "111", consecutive_kind, "无连"},
    {"no_neighbours_135", "135", consecutive_kind, "无连"},
    {"pair_001", "001", consecutive_kind, "连号"},
    {"pair_112", "112", consecutive_kind, "连号"},
    {"repeated_of_trio", "212", repeated_digit, "2"},
    {"single_of_trio", "212", single_digit, "1"},
    {"single_above_repeated", "155", single_digit, "1"},
    {"repeated_of_six_is_zero", "123", repeated_digit, "0"},
    {"single_of_leopard_is_zero", "777", single_digit, "0"},
    {"feature_single_bigger", "112", trio_feature, "单号大"},
    {"feature_repeated_bigger", "122", trio_feature, "复号大"},
    {"rank_321", "321", rank_pattern, "高中低"},
    {"rank_312", "312", rank_pattern, "高低中"},
    {"rank_213", "213", rank_pattern, "中低高"},
    {"rank_123", "123", rank_pattern, "低中高"},
    {"rank_231", "231", rank_pattern, "中高低"},
    {"rank_132", "132", rank_pattern, "低高中"},
    {"rank_122", "122", rank_pattern, "低高高"},
    {"rank_121", "121", rank_pattern, "低高低"},
    {"rank_211", "211", rank_pattern, "高低低"},
    {"rank_212", "212", rank_pattern, "高低高"},
    {"rank_221", "221", rank_pattern, "高高低"},
    {"rank_112", "112", rank_pattern, "低低高"},
    {"rank_leopard", "444", rank_pattern, "平"},
    {"position_145", "145", consecutive_position, "十个"},
    {"position_445_first_is_bai_ge", "445", consecutive_position, "百个"},
    {"position_215", "215", consecutive_position, "百十"},
    {"position_of_three_in_a_row", "123", consecutive_position, "lll"},
    {"parity_125", "125", consecutive_parity, "奇偶"},
    {"parity_of_no_neighbours", "135", consecutive_parity, "lll"},
    {"order_905_wraps_high_low", "905", consecutive_order, "高低"},
    {"order_095", "095", consecutive_order, "低高"},
    {"order_of_leopard", "555", consecutive_order, "lll"},
};
INSTANTIATE_TEST_SUITE_P(Numbers, PatternPropertyTest, ::testing::ValuesIn(kPatternCases),
                         testing::CaseName());

// A pattern-group rule on a panel state: the numbers listed pass, those in
// `fail` do not.
struct RuleCase {
  const char* name;
  // The state is held by value and built while the table is initialised, so a row shares nothing
  // with the others.
  PanelState state;
  // A plain function pointer has no room for an extra argument, so rules that also need a group id
  // go through the small wrappers below.
  bool (*test)(const PanelState&, std::string_view);
  std::vector<const char*> pass;
  std::vector<const char*> fail;
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
class PatternRuleTest : public ::testing::TestWithParam<RuleCase> {};
TEST_P(PatternRuleTest, PassesAndFails) {
  const auto& c = GetParam();
  // An empty list checks nothing, so a row can state just one side of a rule.
  for (const char* n : c.pass) EXPECT_TRUE(c.test(c.state, n)) << n << " should pass";
  for (const char* n : c.fail) EXPECT_FALSE(c.test(c.state, n)) << n << " should fail";
}

// The include switch turns the sense of the same check round: without it, numbers holding both 1
// and 2 fail; with it, they are the ones that pass.
PanelState pair12(bool include) {
  PanelState s;
  check(s, "二码", "12");
  s.include[std::size_t(IncludeBox::pair)] = include;
  return s;
}
// Select-all outweighs the single checked pair. With include on even 000 passes, and with it off
// even 113 fails, although neither holds both 1 and 2.
PanelState pair_select_all(bool include) {
  PanelState s = pair12(include);
  s.select_all.set(17);  // 1017
  return s;
}
// Tags 177 to 221 are the 45 pairs. With the whole row checked, 000 has to pass too, although it
// does not hold two different digits.
PanelState pairs_all_checked_include() {
  PanelState s;
  check_range(s, 177, 221);
  s.include[std::size_t(IncludeBox::pair)] = true;
  return s;
}
// An empty caption leaves the group unchecked while the include switch still applies, which is a
// case of its own: 112 then fails, but 123 passes.
PanelState trio_pair(const char* caption, bool include) {
  PanelState s;
  if (*caption) check(s, "组三对码", caption);
  s.include[std::size_t(IncludeBox::trio_pair)] = include;
  return s;
}
PanelState trio_single(const char* caption, bool include) {
  PanelState s;
  if (*caption) check(s, "组三单码", caption);
  s.include[std::size_t(IncludeBox::trio_single)] = include;
  return s;
}
// Tag 316 lets through trios whose single digit is the bigger one, such as 112, and tag 317 those
// whose repeated digit is, such as 122.
PanelState feature(bool single_bigger, bool repeated_bigger) {
  PanelState s;
  if (single_bigger) s.checked.set(316);
  if (repeated_bigger) s.checked.set(317);
  return s;
}
// Gold and type are parameters because both can turn the rule off: tag 301 fails 123 with gold on
// and a direct type, but lets it pass with gold off or with the group type.
PanelState rank(std::initializer_list<int> tags, bool gold, panel::NumberType type) {
  PanelState s = testing::with_checked(tags);
  s.gold = gold;
  s.type = type;
  return s;
}
// These wrappers give the rules the signature that RuleCase::test expects and fix the group
// argument where one is needed.
bool pair_rule(const PanelState& s, std::string_view n) { return test_pair_group(s, n); }
bool trio_pair_rule(const PanelState& s, std::string_view n) {
  return test_trio_code_group(s, TrioCodeGroup::pair, n);
}
bool trio_single_rule(const PanelState& s, std::string_view n) {
  return test_trio_code_group(s, TrioCodeGroup::single, n);
}
bool feature_rule(const PanelState& s, std::string_view n) { return test_trio_feature(s, n); }
bool rank_rule(const PanelState& s, std::string_view n) { return test_rank_pattern(s, n); }
bool any_sum_rule(const PanelState& s, std::string_view n) {
  return test_any_pair_group(s, AnyPairGroup::sum, n);
}
bool any_diff_rule(const PanelState& s, std::string_view n) {
  return test_any_pair_group(s, AnyPairGroup::difference, n);
}
// A pair sum of 18 needs two 9s, so 990, 909 and 099 pass in any arrangement, while 988 reaches
// just 9 + 8 = 17.
PanelState any_sum_18(bool gold) {
  PanelState s;
  check(s, "任意位和", "18");
  s.gold = gold;
  return s;
}
PanelState any_diff_0() {
  PanelState s;
  check(s, "任意差", "0");
  s.gold = true;
  return s;
}

using NT = panel::NumberType;
// A number of another kind than the rule is about mostly passes: 123 gets through the trio rules,
// and tag 301 leaves 112 alone. Leopards are the exception in the two trio code groups, where they
// are treated as having code 0. Excluding 00 therefore fails 111 and 999 as well, and including
// single 0 lets 555 through.
const RuleCase kRuleCases[] = {
    {"pair_exclude_12", pair12(false), pair_rule, {"113", "000", "345"}, {"121", "312", "210"}},
    {"pair_include_12",
     pair12(true),
     pair_rule,
     {"121", "312", "210", "122"},
     {"113", "000", "345"}},
    {"pair_include_nothing_checked",
     [] {
       PanelState s;
       s.include[0] = true;
       return s;
     }(),
     pair_rule,
     {},
     {"123", "000", "999"}},
    {"pair_exclude_nothing_checked", PanelState{}, pair_rule, {"123", "000"}, {}},
    {"pair_select_all_include_passes_all",
     pair_select_all(true),
     pair_rule,
     {"113", "121", "000"},
     {}},
    {"pair_select_all_exclude_fails_all",
     pair_select_all(false),
     pair_rule,
     {},
     {"113", "121", "000", "555"}},
    {"pair_all_45_include_passes_leopards",
     pairs_all_checked_include(),
     pair_rule,
     {"000", "123"},
     {}},
    {"trio_pair_exclude_00",
     trio_pair("00", false),
     trio_pair_rule,
     {"123", "011", "122", "987"},
     {"001", "010", "100", "000", "111", "999"}},
    {"trio_pair_include_11",
     trio_pair("11", true),
     trio_pair_rule,
     {"112", "411", "123"},
     {"122", "000", "111"}},
    {"trio_pair_include_nothing",
     trio_pair("", true),
     trio_pair_rule,
     {"123", "987"},
     {"112", "000"}},
    {"trio_single_exclude_5",
     trio_single("5", false),
     trio_single_rule,
     {"112", "655", "135"},
     {"522", "225", "566"}},
    {"trio_single_include_0_takes_leopards",
     trio_single("0", true),
     trio_single_rule,
     {"110", "555", "135"},
     {"112", "100"}},
    {"feature_single_bigger_only",
     feature(true, false),
     feature_rule,
     {"112", "123", "000"},
     {"122"}},
    {"feature_both_checked", feature(true, true), feature_rule, {"112", "122"}, {}},
    {"feature_repeated_bigger_only", feature(false, true), feature_rule, {"122", "221"}, {"112"}},
    {"rank_301_direct", rank({301}, true, NT::direct), rank_rule, {"321", "112", "111"}, {"123"}},
    {"rank_301_gold_off", rank({301}, false, NT::direct), rank_rule, {"123"}, {}},
    {"rank_301_group_type_ignored", rank({301}, true, NT::group), rank_rule, {"123"}, {}},
    {"rank_307_only_trio_tested",
     rank({307}, true, NT::direct),
     rank_rule,
     {"221", "123", "333"},
     {"112"}},
    {"any_sum_18",
     any_sum_18(true),
     any_sum_rule,
     {"990", "909", "099", "199", "919"},
     {"988", "123"}},
    {"any_sum_gold_off", any_sum_18(false), any_sum_rule, {"123"}, {}},
    {"any_diff_0_wants_equal_pair", any_diff_0(), any_diff_rule, {"112", "121", "000"}, {"123"}},
};
INSTANTIATE_TEST_SUITE_P(Rules, PatternRuleTest, ::testing::ValuesIn(kRuleCases),
                         testing::CaseName());

// Checks the include sense over the whole range against a plain search for the two digits, where
// the table has just a few samples. Of the 1000 numbers 729 lack a 1, 729 lack a 2 and 512 lack
// both, so 1000 - 729 - 729 + 512 = 54 must pass.
TEST(PatternRules, PairIncludeKeepsExactlyNumbersWithBothDigits) {
  const PanelState s = pair12(true);
  for (int v = 0; v < 1000; ++v) {
    const std::string n = number_text(v);
    const bool both = n.find('1') != std::string::npos && n.find('2') != std::string::npos;
    EXPECT_EQ(test_pair_group(s, n), both) << n;
  }
}

}  // namespace
}  // namespace numsieve::engine
