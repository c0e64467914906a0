// The selection run over panel snapshots: type filter, chains, acceptance,
// single exclusion, trimming, and the write-back of normalised boxes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/digit_properties.h"
#include "engine/inputs.h"
#include "engine/run.h"
#include "panel_model/panel_model.h"
#include "reference/group_tests.h"
#include "test_state.h"

namespace numsieve::engine {
namespace {

using panel::IncludeBox;
using panel::Method;
using panel::NumberType;
using panel::PanelState;
using panel::RandomSource;
using testing::check;
using testing::numbers_where;
using Numbers = std::vector<std::string>;

// Each call has a generator of its own, so the result depends on the state and the seed alone.
Numbers run(const PanelState& s, std::uint32_t seed = 1) {
  RandomSource random(seed);
  return run_selection(s, random).result_list;
}

PanelState of_type(NumberType t) {
  PanelState s;
  s.type = t;
  return s;
}

struct CountCase {
  const char* name;
  NumberType type;
  std::size_t count;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
class TypeCountTest : public ::testing::TestWithParam<CountCase> {};
TEST_P(TypeCountTest, NothingChecked) {
  const Numbers r = run(of_type(GetParam().type));
  EXPECT_EQ(r.size(), GetParam().count);
  EXPECT_TRUE(std::is_sorted(r.begin(), r.end())) << "order of first appearance is ascending here";
  EXPECT_EQ(std::set<std::string>(r.begin(), r.end()).size(), r.size()) << "duplicates";
}
// There are 120 ways to choose three different digits and 90 to choose a doubled and a single one;
// with 6 and 3 arrangements that makes 720 and 270. The group type is 120 + 90 = 210. The ten
// numbers of three equal digits appear under direct alone: 720 + 270 + 10 = 1000.
INSTANTIATE_TEST_SUITE_P(
    Types, TypeCountTest,
    ::testing::Values(CountCase{"direct", NumberType::direct, 1000},
                      CountCase{"group", NumberType::group, 210},
                      CountCase{"group6_group", NumberType::group6_group, 120},
                      CountCase{"group3_group", NumberType::group3_group, 90},
                      CountCase{"group6_direct", NumberType::group6_direct, 720},
                      CountCase{"group3_direct", NumberType::group3_direct, 270}),
    testing::CaseName());

TEST(Run, DirectWithNothingCheckedIsEveryNumber) {
  EXPECT_EQ(run(PanelState{}), testing::all_numbers());
}

TEST(Run, GroupTypeListsSortedForms) {
  const Numbers r = run(of_type(NumberType::group));
  for (const auto& n : r) EXPECT_EQ(sorted_form(n), n);
  // 000 is no 组选 form, having three equal digits, so the list starts at 001; 999 is absent at the
  // other end likewise.
  EXPECT_EQ(r.front(), "001");
  EXPECT_EQ(r.back(), "899");
}

TEST(Run, DigitSumDistribution) {
  // Entry i is how many of the 1000 numbers have digit sum i, e.g. 10 for sum 3. The row reads the
  // same backwards, because swapping each digit d for 9 - d turns sum i into 27 - i.
  const int expected[28] = {1,  3,  6,  10, 15, 21, 28, 36, 45, 55, 63, 69, 73, 75,
                            75, 73, 69, 63, 55, 45, 36, 28, 21, 15, 10, 6,  3,  1};
  for (int sum = 0; sum <= 27; ++sum) {
    PanelState s;
    check(s, "和值", value_text(sum));
    EXPECT_EQ(run(s).size(), std::size_t(expected[sum])) << "和值 " << sum;
  }
}

// 百位 3 is tested on the arrangement, not on the listed form: 123 itself fails it, 312 and 321
// pass. No arrangement of 124 has a 3, so that form is gone.
TEST(Run, GroupNumberSurvivesThroughAnyArrangement) {
  PanelState s = of_type(NumberType::group);
  check(s, "百位", "3");
  const Numbers r = run(s);
  EXPECT_NE(std::find(r.begin(), r.end(), "123"), r.end()) << "312 passes and is listed as 123";
  EXPECT_EQ(std::find(r.begin(), r.end(), "312"), r.end());
  EXPECT_EQ(std::find(r.begin(), r.end(), "124"), r.end());
}

struct SingleCase {
  const char* name;
  NumberType type;
  const char* single;
  Numbers dropped;  // numbers of the unrestricted result that must be gone
  Numbers kept;
};
void PrintTo(const SingleCase& c, std::ostream* os) { *os << c.name; }
class SingleExclusionTest : public ::testing::TestWithParam<SingleCase> {};
TEST_P(SingleExclusionTest, DropsSubstrings) {
  const auto& c = GetParam();
  PanelState s = of_type(c.type);
  s.single = c.single;
  const Numbers r = run(s);
  for (const auto& n : c.dropped) EXPECT_EQ(std::find(r.begin(), r.end(), n), r.end()) << n;
  for (const auto& n : c.kept) EXPECT_NE(std::find(r.begin(), r.end(), n), r.end()) << n;
  // Makes `dropped` complete: a number lost beyond those listed would break the sum. For 1234 it
  // is 998 + 2 = 1000.
  EXPECT_EQ(r.size() + c.dropped.size(), run(of_type(c.type)).size());
}
// The group rows show that the listed, sorted form is what is looked up: text 321 leaves 123 in,
// x123y removes it. In the two-line row 059 stays because the line break stands between 005 and
// 998.
INSTANTIATE_TEST_SUITE_P(
    Texts, SingleExclusionTest,
    ::testing::Values(
        SingleCase{
            "overlapping_numbers", NumberType::direct, "1234", {"123", "234"}, {"124", "341"}},
        SingleCase{"group_form_not_in_text", NumberType::group, "321", {}, {"123"}},
        SingleCase{"group_form_in_text", NumberType::group, "x123y", {"123"}, {"124"}},
        SingleCase{
            "lines_and_chinese", NumberType::direct, "排除：005\r\n 998", {"005", "998"}, {"059"}},
        // Applied whether or not 排 除 is on.
        SingleCase{"switch_off", NumberType::direct, "777", {"777"}, {}}),
    testing::CaseName());

struct TrimCase {
  const char* name;
  const char* pick_count;
  std::size_t size;
};
void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }
class TrimTest : public ::testing::TestWithParam<TrimCase> {};
TEST_P(TrimTest, KeepsOrderAndSize) {
  const auto& c = GetParam();
  PanelState s;
  check(s, "和值", "10");  // 63 numbers
  s.random_pick = true;
  s.pick_count = c.pick_count;
  const Numbers all = [&] {
    PanelState u = s;
    u.random_pick = false;
    return run(u);
  }();
  const Numbers r = run(s, 7);
  ASSERT_EQ(r.size(), c.size);
  // std::includes needs both lists ascending, as the untrimmed direct list is. It counts repeats,
  // so a number picked twice would fail.
  EXPECT_TRUE(std::includes(all.begin(), all.end(), r.begin(), r.end())) << "order kept";
  EXPECT_EQ(run(s, 7), r) << "same seed, same sample";
}
// The count is read from the leading digits of the box. No digits means 0 and empties the list; a
// count beyond the 63 numbers at hand, even one too long for a 64-bit integer, leaves them all.
INSTANTIATE_TEST_SUITE_P(
    Counts, TrimTest,
    ::testing::Values(TrimCase{"empty_box_empties", "", 0},
                      TrimCase{"not_a_number_empties", "abc", 0}, TrimCase{"five", "5", 5},
                      TrimCase{"leading_digits", "5注", 5},
                      TrimCase{"larger_removes_nothing", "999", 63},
                      TrimCase{"huge_removes_nothing", "99999999999999999999", 63}),
    testing::CaseName());

TEST(Run, TrimmingDrawsFromTheCallersGenerator) {
  PanelState s;
  s.random_pick = true;
  s.pick_count = "10";
  std::set<Numbers> samples;
  for (std::uint32_t seed = 1; seed <= 5; ++seed) samples.insert(run(s, seed));
  EXPECT_GT(samples.size(), 1u);
}

// A panel state and the complete list it must give. The vectors are compared element by element,
// so order counts too.
struct ChainCase {
  const char* name;
  PanelState state;
  Numbers expected;  // the whole result
};
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }
class ChainTest : public ::testing::TestWithParam<ChainCase> {};
TEST_P(ChainTest, Result) { EXPECT_EQ(run(GetParam().state), GetParam().expected); }

// Fills the boxes of both methods, so the method alone decides. Under 胆拖 the six numbers using
// both 1 and 2 remain and the checked 胆码 9 is ignored; with free digits 12 none of the eight
// numbers holds a 9, so nothing is left.
PanelState banker_buttons(Method m) {
  PanelState s;
  s.method = m;
  s.banker = "1";
  s.drag = "2";
  s.digits = "12";
  check(s, "胆码", "9");
  return s;
}
PanelState dead_zero_to_eight() {
  PanelState s;
  for (const char* d : {"0", "1", "2", "3", "4", "5", "6", "7", "8"}) check(s, "废码", d);
  return s;
}
PanelState banker_digits(std::initializer_list<const char*> digits, PanelState s = {}) {
  for (const char* d : digits) check(s, "胆码", d);
  return s;
}
// 和值 3 alone leaves ten numbers; 百十位和 0 wants the first two digits to be 0, which cuts them down
// to 003 once gold is on.
PanelState gold_state(bool gold) {
  PanelState s;
  check(s, "和值", "3");
  check(s, "百十位和", "0");
  s.gold = gold;
  return s;
}
// 百位 1 with 和值 3 narrows the run to 102, 111 and 120, so a pair's effect shows at once: including
// 12 keeps 102 and 120, excluding it keeps 111.
PanelState pair_rule(std::initializer_list<const char*> pairs, bool include) {
  PanelState s;
  for (const char* p : pairs) check(s, "二码", p);
  s.include[std::size_t(IncludeBox::pair)] = include;
  check(s, "百位", "1");
  check(s, "和值", "3");
  return s;
}
PanelState base(const char* text, bool intersect, bool straight,
                NumberType t = NumberType::direct) {
  PanelState s;
  s.method = Method::base_set;
  s.base = text;
  s.intersect = intersect;
  s.to_straight = straight;
  s.type = t;
  return s;
}
// Of the 27 numbers over 1, 2 and 3 the box removes the 8 written with 1 and 2 alone, leaving 19.
PanelState compound_run() {
  PanelState s;
  s.method = Method::free_digits;
  s.digits = "123";
  s.exclude = true;
  s.compound = {"4 1 2", "", "", ""};  // normalised to 0124: covers 1 and 2 only
  return s;
}
PanelState compound_off() {
  PanelState s = compound_run();
  s.exclude = false;
  return s;
}

// Pattern groups through the compiled run, over a few base-set numbers.
PanelState pattern_run(const char* text,
                       std::initializer_list<std::pair<const char*, const char*>> checks,
                       bool gold) {
  PanelState s = base(text, false, false);
  for (const auto& [group, caption] : checks) check(s, group, caption);
  s.gold = gold;
  return s;
}

// In the pattern rows a number of a kind the checked group does not rule on stays in: 组六高低形态 drops
// 123 for its order but leaves 112 and 111. Runs of neighbours wrap round, so 890 and 901 are 三连.
// 任意位和 18 needs two nines: 099 stays, 988 reaches only 17 and goes.
const ChainCase kChainCases[] = {
    {"banker_drag_ignores_banker_buttons",
     banker_buttons(Method::banker_drag),
     {"112", "121", "122", "211", "212", "221"}},
    {"banker_buttons_apply_otherwise", banker_buttons(Method::free_digits), {}},
    {"dead_digits_leave_nines", dead_zero_to_eight(), {"999"}},
    {"banker_wants_one_digit",
     banker_digits({"1"},
                   [] {
                     // 和值 2 gives 002, 011, 020, 101, 110 and 200; the checked 1 keeps the three
                     // that hold it.
                     PanelState s;
                     check(s, "和值", "2");
                     return s;
                   }()),
     {"011", "101", "110"}},
    {"gold_off_ignores_gold_buttons",
     gold_state(false),
     {"003", "012", "021", "030", "102", "111", "120", "201", "210", "300"}},
    {"gold_on_applies_gold_buttons", gold_state(true), {"003"}},
    {"pair_include_12", pair_rule({"12"}, true), {"102", "120"}},
    {"pair_exclude_12", pair_rule({"12"}, false), {"111"}},
    {"pair_include_13_nothing_matches", pair_rule({"13"}, true), {}},
    {"pair_include_all_45_keeps_leopards",
     [] {
       PanelState s = pair_rule({}, true);
       // Tags 177 to 221 are 45 buttons, one for each pair of different digits. With all of them
       // checked 111 passes too, though it holds no such pair.
       testing::check_range(s, 177, 221);
       return s;
     }(),
     {"102", "111", "120"}},
    {"base_set_in_text_order", base("262 123 235", false, false), {"262", "123", "235"}},
    {"base_intersect", base("123 456\r\n456 789", true, false), {"456"}},
    {"base_straight", base("121", false, true), {"112", "211", "121"}},
    {"base_group_type_sorted",
     base("321 213 112", false, false, NumberType::group),
     {"123", "112"}},
    {"base_nothing_parsable", base("12 34 56", false, false), {}},
    {"compound_exclusion",
     compound_run(),
     {"113", "123", "131", "132", "133", "213", "223", "231", "232", "233", "311", "312", "313",
      "321", "322", "323", "331", "332", "333"}},
    {"compound_switch_off", compound_off(), numbers_where([](const std::string& n) {
       return n.find_first_not_of("123") == std::string::npos;
     })},
    {"link_position_first_neighbour_pair",
     pattern_run("145 445 123 215", {{"连号定位", "十个"}}, true),
     {"145"}},
    {"link_position_gold_off",
     pattern_run("145 445 123", {{"连号定位", "十个"}}, false),
     {"145", "445", "123"}},
    {"link_parity_and_order",
     pattern_run("125 215 905 095", {{"连号奇偶", "奇偶"}, {"连号高低", "高低"}}, true),
     {"905"}},
    {"rank_six_row_leaves_trio_and_leopard",
     pattern_run("321 123 112 111", {{"组六高低形态", "高中低"}}, true),
     {"321", "112", "111"}},
    {"rank_trio_row_with_ties",
     pattern_run("212 221 121 123", {{"组三高低形态", "高低高"}}, true),
     {"212", "123"}},
    {"trio_feature_single_bigger",
     pattern_run("112 122 123 000", {{"组三特征", "单号大"}}, false),
     {"112", "123", "000"}},
    {"any_pair_sum_18",
     pattern_run("990 909 099 988 123", {{"任意位和", "18"}}, true),
     {"990", "909", "099"}},
    {"link_kind_zero_nine",
     pattern_run("890 901 090 059 111 135", {{"连号", "三连"}}, false),
     {"890", "901"}},
};
INSTANTIATE_TEST_SUITE_P(States, ChainTest, ::testing::ValuesIn(kChainCases), testing::CaseName());

TEST(Run, HandsBackTheNormalisedBoxes) {
  RandomSource random(3);
  PanelState s;
  s.method = Method::free_digits;
  s.digits = "9 8 7";
  s.banker = "31";
  s.drag = "5x5";
  s.exclude = true;
  s.compound[0] = "4321";
  s.compound[3] = "77";
  const Selection sel = run_selection(s, random);
  // The blanks count as 0, as does the x in 5x5; digits come back sorted, each once. The banker
  // and drag boxes are normalised as well, although the free-digit method is chosen.
  EXPECT_EQ(sel.boxes.digits, "0789");
  EXPECT_EQ(sel.boxes.banker, "13");
  EXPECT_EQ(sel.boxes.drag, "05");
  EXPECT_EQ(sel.boxes.compound[0], "1234");
  EXPECT_EQ(sel.boxes.compound[3], "7");
  const Numbers& r = sel.result_list;
  EXPECT_EQ(r.size(), 63u) << "64 texts over 0789; the box 7 covers 777";
  EXPECT_EQ(std::find(r.begin(), r.end(), "777"), r.end());
}

// The example a new window shows in its 大底 box is a hint, not numbers.
TEST(Run, WindowBaseSetStartsEmpty) {
  RandomSource random(3);
  panel::PanelModel model(random);
  model.choose_method(Method::base_set);
  EXPECT_TRUE(run_selection(model.state(), random).result_list.empty());
}

TEST(Run, LeavesCompoundBoxesWhileExcludeIsOff) {
  RandomSource random(3);
  panel::PanelModel model(random);
  model.set_compound(0, "4321");
  const Selection sel = run_selection(model.state(), random);
  // With exclude on, the same text comes back as 1234; here it must stay as typed.
  EXPECT_EQ(sel.boxes.compound[0], "4321");
  EXPECT_EQ(sel.boxes.digits, "") << "the digit sequence's example is a hint, not digits";
}

}  // namespace
}  // namespace numsieve::engine
