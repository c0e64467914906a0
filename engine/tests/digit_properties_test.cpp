// Digit properties on representative numbers: every value text must equal a
// caption of its group exactly, so the expected texts are compared verbatim.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/digit_properties.h"
#include "panel/catalogue.h"
#include "test_state.h"

namespace numsieve::engine {
namespace {

using Fn = std::function<std::string(std::string_view)>;

// Adapts an int-valued property to the shared Fn signature. value_text turns the result into text,
// so digit_sum of "999" reaches the comparison as "27" and a row can state its expectation exactly
// as a caption reads.
Fn integer(int (*f)(std::string_view)) {
  return [f](std::string_view n) { return value_text(f(n)); };
}
// Copies the returned view into a string of its own, so these properties fit the same Fn type as
// the integer ones and the result does not depend on what the view points at.
Fn text(std::string_view (*f)(std::string_view)) {
  return [f](std::string_view n) { return std::string(f(n)); };
}
// Fn takes the number alone, so the pair is fixed inside the closure. With DigitPair::shi_ge,
// "274" gives the sum 7 + 4 = 11 and the difference 7 - 4 = 3.
Fn pair_fn(int (*f)(std::string_view, DigitPair), DigitPair p) {
  return [f, p](std::string_view n) { return value_text(f(n, p)); };
}

// The number is held as raw text, not as an int, so that a row can also feed in malformed input
// such as "7" or "a9b".
struct PropertyCase {
  const char* name;
  const char* number;
  Fn property;
  const char* expected;
};
// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter; without
// it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const PropertyCase& c, std::ostream* os) { *os << c.name; }

class PropertyTest : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(PropertyTest, GivesTheCaptionText) {
  const auto& c = GetParam();
  EXPECT_EQ(c.property(c.number), c.expected) << c.name;
}

// Some rows worked through: 372 leaves 0, 1 and 2 on division by three, hence "012". In 347 the 7
// is 大 while 3 and 4 are 中, so the 大:中:小 ratio is "1:2:0". 556 counts its repeated 5 twice, giving
// 3:0 for 大小 and 2:1 for 奇偶. For the pair 99 in 990 the sum is 18 and its tail 8.
const PropertyCase kCases[] = {
    // 000: every class of digit 0
    {"zero_sum", "000", integer(digit_sum), "0"},
    {"zero_sum_tail", "000", integer(sum_tail), "0"},
    {"zero_span", "000", integer(span), "0"},
    {"zero_spread", "000", integer(spread), "0"},
    {"zero_kind", "000", text(group_kind), "豹子"},
    {"zero_mod3_pattern", "000", text(mod3_pattern), "000"},
    {"zero_mod3_ratio", "000", text(mod3_ratio), "3:0:0"},
    {"zero_size_pattern", "000", text(size_class_pattern), "小小小"},
    {"zero_size_ratio", "000", text(size_class_ratio), "0:0:3"},
    {"zero_parity_pattern", "000", text(parity_pattern), "偶偶偶"},
    {"zero_parity_ratio", "000", text(parity_ratio), "0:3"},
    {"zero_big_small_ratio", "000", text(big_small_ratio), "0:3"},
    {"zero_is_composite", "000", text(prime_composite_ratio), "0:3"},
    // 999
    {"nines_sum", "999", integer(digit_sum), "27"},
    {"nines_sum_tail", "999", integer(sum_tail), "7"},
    {"nines_size_pattern", "999", text(size_class_pattern), "大大大"},
    {"nines_parity_pattern", "999", text(parity_pattern), "奇奇奇"},
    {"nines_parity_ratio", "999", text(parity_ratio), "3:0"},
    {"nines_big_small_ratio", "999", text(big_small_ratio), "3:0"},
    {"nine_is_composite", "999", text(prime_composite_ratio), "0:3"},
    {"nines_mod3_pattern", "999", text(mod3_pattern), "000"},
    {"one_is_prime", "111", text(prime_composite_ratio), "3:0"},
    // kinds and sorted forms
    {"trio_kind", "121", text(group_kind), "组三"},
    {"trio_sorted", "121", [](std::string_view n) { return sorted_form(n); }, "112"},
    {"six_kind", "120", text(group_kind), "组六"},
    {"six_sorted", "120", [](std::string_view n) { return sorted_form(n); }, "012"},
    {"sorted_of_321", "321", [](std::string_view n) { return sorted_form(n); }, "123"},
    {"spread_120", "120", integer(spread), "1"},
    {"span_120", "120", integer(span), "2"},
    // positions
    {"hundreds", "507", integer(hundreds_digit), "5"},
    {"tens", "507", integer(tens_digit), "0"},
    {"units", "507", integer(units_digit), "7"},
    // ratios count digits, not distinct digits
    {"ratio_per_digit_big", "556", text(big_small_ratio), "3:0"},
    {"ratio_per_digit_parity", "556", text(parity_ratio), "2:1"},
    {"mod3_ratio_fixed_order", "120", text(mod3_ratio), "1:1:1"},
    {"mod3_pattern_372", "372", text(mod3_pattern), "012"},
    {"size_ratio_order_big_mid_small", "347", text(size_class_ratio), "1:2:0"},
    {"size_pattern_mixed", "047", text(size_class_pattern), "小中大"},
    {"big_small_pattern", "456", text(big_small_pattern), "小大大"},
    {"prime_pattern", "143", text(prime_composite_pattern), "质合质"},
    {"parity_pattern", "123", text(parity_pattern), "奇偶奇"},
    // pairs
    {"pair_sum_bai_shi", "990", pair_fn(pair_sum, DigitPair::bai_shi), "18"},
    {"pair_tail_bai_shi", "990", pair_fn(pair_sum_tail, DigitPair::bai_shi), "8"},
    {"pair_diff_bai_ge", "990", pair_fn(pair_difference, DigitPair::bai_ge), "9"},
    {"pair_diff_shi_ge", "274", pair_fn(pair_difference, DigitPair::shi_ge), "3"},
    {"pair_sum_shi_ge", "274", pair_fn(pair_sum, DigitPair::shi_ge), "11"},
    {"pair_tail_bai_ge", "274", pair_fn(pair_sum_tail, DigitPair::bai_ge), "6"},
    // bad input reads missing or non-digit characters as 0
    {"short_text_reads_zero", "7", integer(digit_sum), "7"},
    {"non_digit_reads_zero", "a9b", integer(digit_sum), "9"},
};

INSTANTIATE_TEST_SUITE_P(Numbers, PropertyTest, ::testing::ValuesIn(kCases), testing::CaseName());

struct ClassCase {
  const char* name;
  std::string_view (*fn)(int);
  const char* classes;  // the class of 0..9, one character each
};
void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }
class DigitClassTest : public ::testing::TestWithParam<ClassCase> {};

// Checks a digit class on its whole domain, 0 to 9, so a boundary moved by one digit fails here
// even if no row of the number table uses that digit.
TEST_P(DigitClassTest, FollowsTheTable) {
  const auto& c = GetParam();
  const std::string_view all = c.classes;
  // The characters of the table take three bytes each in UTF-8, so the class of digit d starts at
  // byte 3 * d: for size_class, digit 3 reads bytes 9 to 11, which hold 中. A table must therefore
  // have ten such characters and no separators.
  for (int d = 0; d < 10; ++d)
    EXPECT_EQ(c.fn(d), all.substr(std::size_t(d) * 3, 3)) << c.name << " digit " << d;
}
// The boundaries fixed here: 大 starts at 5 in the two-way split, while the three-way split has 小
// 0-2, 中 3-6 and 大 7-9. By this table 1 counts as 质, and 0 counts as 合.
INSTANTIATE_TEST_SUITE_P(
    Digits, DigitClassTest,
    ::testing::Values(ClassCase{"parity", parity, "偶奇偶奇偶奇偶奇偶奇"},
                      ClassCase{"big_small", big_small, "小小小小小大大大大大"},
                      ClassCase{"prime_composite", prime_composite, "合质质质合质合质合合"},
                      ClassCase{"size_class", size_class, "小小小中中中中大大大"}),
    testing::CaseName());

// Every number's property text is one of its group's captions: a value with
// no button could never be selected.
struct GroupCase {
  // Looked up with group_by_name, so it has to be spelled as in the catalogue; a name that is not
  // found stops the test at the null check.
  const char* group;
  Fn property;
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.group; }
class CaptionCoverageTest : public ::testing::TestWithParam<GroupCase> {};

// Compares in both directions over all 1000 numbers: a value without a caption fails inside the
// loop, and a caption that no number produces fails in the final set comparison. For 和值 the
// reachable texts are "0" to "27", so the group needs exactly those 28 captions.
TEST_P(CaptionCoverageTest, EveryValueIsACaption) {
  const auto& c = GetParam();
  const panel::ConditionGroup* g = panel::group_by_name(c.group);
  ASSERT_NE(g, nullptr);
  std::set<std::string> captions, seen;
  // Tags of a group are consecutive and `last` is inclusive, so stopping before it would lose a
  // caption and make a valid value look unknown.
  for (int t = g->first; t <= g->last; ++t) captions.insert(std::string(panel::caption_of_tag(t)));
  for (int v = 0; v < 1000; ++v) {
    const std::string value = c.property(number_text(v));
    EXPECT_TRUE(captions.count(value)) << c.group << " " << number_text(v) << " -> " << value;
    seen.insert(value);
  }
  EXPECT_EQ(seen, captions) << "some caption is never reached";
}
// Tests are named by row index because the group names are Chinese and GoogleTest accepts only
// ASCII letters, digits and underscores in parameter names. The last three rows take a sum tail, a
// difference and a sum, each on a different digit pair.
INSTANTIATE_TEST_SUITE_P(
    Groups, CaptionCoverageTest,
    ::testing::Values(
        GroupCase{"百位", integer(hundreds_digit)}, GroupCase{"十位", integer(tens_digit)},
        GroupCase{"个位", integer(units_digit)}, GroupCase{"和尾", integer(sum_tail)},
        GroupCase{"跨度", integer(span)}, GroupCase{"和值", integer(digit_sum)},
        GroupCase{"除三余", text(mod3_pattern)}, GroupCase{"除三余比", text(mod3_ratio)},
        GroupCase{"大中小", text(size_class_pattern)},
        GroupCase{"大中小比", text(size_class_ratio)}, GroupCase{"奇偶形态", text(parity_pattern)},
        GroupCase{"大小形态", text(big_small_pattern)},
        GroupCase{"质合形态", text(prime_composite_pattern)},
        GroupCase{"奇偶比", text(parity_ratio)}, GroupCase{"大小比", text(big_small_ratio)},
        GroupCase{"质合比", text(prime_composite_ratio)}, GroupCase{"散度", integer(spread)},
        GroupCase{"百十合", pair_fn(pair_sum_tail, DigitPair::bai_shi)},
        GroupCase{"十个差", pair_fn(pair_difference, DigitPair::shi_ge)},
        GroupCase{"百个位和", pair_fn(pair_sum, DigitPair::bai_ge)}),
    [](const auto& row) { return "group_" + std::to_string(row.index); });

// A number text is exactly three ASCII digits: "07" is too short, "1234" too long, and "0 7" has
// the right length but holds a space. Leading zeros are significant in the text and vanish in the
// value.
TEST(NumberText, ValidatesAndConverts) {
  EXPECT_TRUE(is_number_text("007"));
  EXPECT_FALSE(is_number_text("07"));
  EXPECT_FALSE(is_number_text("0 7"));
  EXPECT_FALSE(is_number_text("1234"));
  EXPECT_EQ(number_value("042"), 42);
  // Each full-width digit is several bytes long in UTF-8, so the text is neither three bytes long
  // nor made of ASCII digits; -1 lies outside 0..999 and cannot be mistaken for a number.
  EXPECT_EQ(number_value("４２１"), -1);  // full-width digits are not digits
  EXPECT_EQ(number_text(7), "007");
}

}  // namespace
}  // namespace numsieve::engine
