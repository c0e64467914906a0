// Digit boxes, candidate sets, base-set parsing and compound exclusion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/inputs.h"
#include "reference/compound_exclusion.h"
#include "test_state.h"

namespace numsieve::engine {
namespace {

using panel::Method;
using panel::PanelState;
using Numbers = std::vector<std::string>;

// One digit box text and the text it must become. The input may hold broken UTF-8, so the cases
// spell such bytes out as hex escapes.
struct NormaliseCase {
  const char* name;
  const char* input;
  const char* expected;
};
// GoogleTest finds this by the argument's namespace, so it has to stay next to the struct; without
// it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const NormaliseCase& c, std::ostream* os) { *os << c.name; }
class NormaliseTest : public ::testing::TestWithParam<NormaliseCase> {};
// The result is a set written in ascending order: a character that is not a digit counts as 0, and
// a digit found twice is kept once. So "胆1码2" has two such characters but gives a single 0, and
// the result is "012".
TEST_P(NormaliseTest, DistinctDigitsAscending) {
  EXPECT_EQ(normalise_digit_box(GetParam().input), GetParam().expected);
}
// The literals with hex escapes are cut in pieces on purpose. A \x escape takes in every hex digit
// that follows it, so "\xE4" and "12" written as one literal would be a single escape too large
// for a char.
INSTANTIATE_TEST_SUITE_P(Boxes, NormaliseTest,
                         ::testing::Values(NormaliseCase{"descending", "987", "789"},
                                           NormaliseCase{"reversed_four", "7531", "1357"},
                                           NormaliseCase{"repeats_once", "1223", "123"},
                                           NormaliseCase{"empty_stays_empty", "", ""},
                                           NormaliseCase{"spaces_count_as_zero", "9 8 7", "0789"},
                                           NormaliseCase{"example_text", "格式如：0245689      ",
                                                         "0245689"},
                                           NormaliseCase{"chinese_only_is_zero", "胆码", "0"},
                                           NormaliseCase{"idempotent", "0245689", "0245689"},
                                           // A lead byte whose continuation bytes are missing is
                                           // one non-digit character; the digits after it count.
                                           NormaliseCase{"stray_three_byte_lead",
                                                         "\xE4"
                                                         "12",
                                                         "012"},
                                           NormaliseCase{"stray_four_byte_lead",
                                                         "\xF0"
                                                         "9"
                                                         "\xE4\xB8"
                                                         "5",
                                                         "059"},
                                           NormaliseCase{"lead_cut_after_one_continuation",
                                                         "\xE4\xB8"
                                                         "7",
                                                         "07"},
                                           NormaliseCase{"lead_at_the_end", "34\xE4", "034"},
                                           NormaliseCase{"lone_continuation_byte",
                                                         "\x80"
                                                         "8",
                                                         "08"},
                                           NormaliseCase{"chinese_then_digits", "胆1码2", "012"}),
                         testing::CaseName());

PanelState method_state(Method m) {
  PanelState s;
  s.method = m;
  return s;
}

// The vectors are compared whole, so this checks the order of the candidates as well as which ones
// there are.
TEST(Candidates, PositionalIsAllNumbersAscending) {
  EXPECT_EQ(build_candidates(method_state(Method::positional)), testing::all_numbers());
}

// The example text normalises to the seven digits 0245689, and each position may take any of them,
// which gives 7 × 7 × 7 = 343 texts. The first three and the last pin the ascending order without
// listing them all. An empty box leaves no digit to place, hence no candidate.
TEST(Candidates, FreeDigitsAreAllTextsOverTheBox) {
  PanelState s = method_state(Method::free_digits);
  s.digits = "格式如：0245689      ";
  const Numbers c = build_candidates(s);
  ASSERT_EQ(c.size(), 343u);
  EXPECT_EQ((Numbers{c[0], c[1], c[2]}), (Numbers{"000", "002", "004"}));
  EXPECT_EQ(c.back(), "999");
  s.digits = "";
  EXPECT_TRUE(build_candidates(s).empty());
  s.digits = "31";  // read as 13
  EXPECT_EQ(build_candidates(s), (Numbers{"111", "113", "131", "133", "311", "313", "331", "333"}));
}

struct BankerCase {
  const char* name;
  const char* banker;
  const char* drag;
  // Where the banker digit has to stand: 0 anywhere, 1 hundreds, 3 units, and -1 when no position
  // is selected, which yields no candidates.
  int position;
  Numbers expected;
};
void PrintTo(const BankerCase& c, std::ostream* os) { *os << c.name; }
class BankerDragTest : public ::testing::TestWithParam<BankerCase> {};
TEST_P(BankerDragTest, Candidates) {
  const auto& c = GetParam();
  PanelState s = method_state(Method::banker_drag);
  s.banker = c.banker;
  s.drag = c.drag;
  s.position = c.position;
  EXPECT_EQ(build_candidates(s), c.expected);
}
// A candidate needs the banker digit and at least one drag digit besides. For banker 1 and drag 23
// there are 27 texts over 1, 2, 3; 8 of them have no 1, and 111 has no drag digit, which leaves
// the 18 listed. Fixing the 1 in the hundreds leaves 9 texts, less 111, so 8. The number 111 stays
// out even when the drag box repeats the 1.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BankerDragTest,
    ::testing::Values(
        BankerCase{"free_position",
                   "1",
                   "23",
                   0,
                   {"112", "113", "121", "122", "123", "131", "132", "133", "211", "212", "213",
                    "221", "231", "311", "312", "313", "321", "331"}},
        BankerCase{
            "hundreds", "1", "23", 1, {"112", "113", "121", "122", "123", "131", "132", "133"}},
        BankerCase{"units", "1", "2", 3, {"121", "211", "221"}},
        BankerCase{"no_position_selected", "1", "23", -1, {}},
        BankerCase{"empty_banker", "", "23", 0, {}}, BankerCase{"empty_drag", "1", "", 0, {}},
        // D is B then T by first occurrence, so 3 comes first here.
        BankerCase{"banker_digits_lead", "3", "1", 0, {"331", "313", "311", "133", "131", "113"}},
        // A drag digit repeating the banker still counts as a drag digit.
        BankerCase{
            "drag_repeats_banker", "1", "12", 0, {"112", "121", "122", "211", "212", "221"}}),
    testing::CaseName());

// One base text with its two switches. The expected text includes the trailing spaces, because the
// comparison is exact.
struct BaseCase {
  const char* name;
  const char* text;
  bool intersect;
  bool to_straight;
  const char* parsed;  // parse_base_set, byte for byte
};
void PrintTo(const BaseCase& c, std::ostream* os) { *os << c.name; }
class BaseSetTest : public ::testing::TestWithParam<BaseCase> {};
TEST_P(BaseSetTest, ParsesTheText) {
  const auto& c = GetParam();
  EXPECT_EQ(parse_base_set(c.text, c.intersect, c.to_straight), c.parsed);
}
// Runs the same cases through the panel state, so that the candidates are tied to the parsed text:
// same numbers, same order, nothing added or lost.
TEST_P(BaseSetTest, CandidatesAreTheParsedNumbers) {
  const auto& c = GetParam();
  PanelState s = method_state(Method::base_set);
  s.base = c.text;
  s.intersect = c.intersect;
  s.to_straight = c.to_straight;
  Numbers pieces;
  const std::string parsed = parse_base_set(c.text, c.intersect, c.to_straight);
  std::size_t start = 0;
  // Each number in the parsed text is followed by a space, so cutting at spaces also reaches the
  // last one. With 组选转直 each group ends in two spaces, as in "112 211 121  "; the second gives an
  // empty piece, which the length test skips.
  for (std::size_t sp; (sp = parsed.find(' ', start)) != std::string::npos; start = sp + 1)
    if (sp > start) pieces.push_back(parsed.substr(start, sp - start));
  EXPECT_EQ(build_candidates(s), pieces);
}
// A run of digits is cut into threes from its left end and the rest is dropped: "1234 5 67890"
// gives 123 and 678, while 4, 5 and 90 are lost. Intersecting compares the numbers as written, so
// 121 and 112 do not count as a repeat, although they are one group. Turning to straight works per
// group instead: after 121 has been expanded, 211 adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, BaseSetTest,
    ::testing::Values(
        BaseCase{"example_text",
                 "例如：  123  235  262  687  （只能用空格分开）\r\n也可以把号码直接粘贴在这里",
                 false, false, "123 235 262 687 "},
        BaseCase{"intersect_keeps_repeated", "123 456\r\n456 789", true, false, "456 "},
        BaseCase{"no_intersect_keeps_first_occurrence", "123 456\r\n456 789", false, false,
                 "123 456 789 "},
        BaseCase{"long_runs_and_short_groups", "1234 5 67890", false, false, "123 678 "},
        BaseCase{"six_digits_make_two", "123456", false, false, "123 456 "},
        BaseCase{"short_groups_yield_nothing", "12 34", false, false, ""},
        BaseCase{"full_width_comma", "123，456", false, false, "123 456 "},
        BaseCase{"letters_and_tabs", "a123\t456b789", false, false, "123 456 789 "},
        BaseCase{"full_width_digits_separate", "１２３ 123", false, false, "123 "},
        BaseCase{"empty", "", false, false, ""},
        BaseCase{"to_straight_trio", "121", false, true, "112 211 121  "},
        BaseCase{"to_straight_trio_high_pair", "212", false, true, "212 221 122  "},
        BaseCase{"to_straight_one_per_group", "121 211 345", false, true,
                 "112 211 121  345 354 435 453 534 543  "},
        BaseCase{"to_straight_leopard", "777", false, true, "777  "},
        BaseCase{"intersect_then_straight", "121 112 500", true, false, ""},
        BaseCase{"intersect_and_straight", "121 121 500", true, true, "112 211 121  "}),
    testing::CaseName());

// As 7 and 1000 share no factor, i * 7 % 1000 goes through all thousand numbers before it repeats.
// A megabyte at four bytes a number holds 262144 of them, so each occurs at least 262 times and
// passes the intersection.
TEST(BaseSet, MegabyteTextKeepsAtMostAThousandNumbers) {
  std::string text;
  for (int i = 0; text.size() < (1u << 20); ++i) text += number_text(i * 7 % 1000) + " ";
  const std::string parsed = parse_base_set(text, true, false);
  // A thousand distinct numbers of three digits and a space make 4000 bytes; the prefix checked
  // next shows the order of first occurrence, not numeric order.
  EXPECT_EQ(parsed.size(), 4000u);
  EXPECT_EQ(parsed.substr(0, 8), "000 007 ");
}

// The 大底 box is parsed once per text and switch: the candidates follow
// every change of the text, of 取 交 集 and of 组选转直, also when a copy of
// the state keeps the old text or an equal text is set anew.
TEST(BaseSet, CandidatesFollowEveryChangeOfTheBox) {
  PanelState s = method_state(Method::base_set);
  s.base = std::string("123 123 456");
  // Taken before the switches change, so this copy has to go on giving both numbers, whatever is
  // built from the other state in between.
  const PanelState before = s;
  EXPECT_EQ(build_candidates(s), (Numbers{"123", "456"}));
  s.intersect = true;
  EXPECT_EQ(build_candidates(s), (Numbers{"123"}));
  // The intersection is still on, so 456, which occurs once, is dropped before the expansion and
  // only the six arrangements of 123 remain.
  s.to_straight = true;
  EXPECT_EQ(build_candidates(s), (Numbers{"123", "132", "213", "231", "312", "321"}));
  s.base = std::string("789");
  // Text and both switches change together before the next build, so a result kept for any earlier
  // combination would show up as a wrong list.
  s.intersect = s.to_straight = false;
  EXPECT_EQ(build_candidates(s), (Numbers{"789"}));
  EXPECT_EQ(build_candidates(before), (Numbers{"123", "456"}));  // the copy's own text
  s.base = std::string("789");                                   // equal, but a new text
  EXPECT_EQ(build_candidates(s), (Numbers{"789"}));
  s.base = std::string();
  EXPECT_TRUE(build_candidates(s).empty());
}

struct CompoundCase {
  const char* name;
  std::array<std::string, 4> boxes;
  const char* single;
  bool exclude;
  Numbers removed;  // every number the boxes remove, ascending
};
void PrintTo(const CompoundCase& c, std::ostream* os) { *os << c.name; }
class CompoundTest : public ::testing::TestWithParam<CompoundCase> {};
TEST_P(CompoundTest, RemovesCoveredNumbers) {
  const auto& c = GetParam();
  PanelState s;
  s.exclude = c.exclude;
  s.compound = c.boxes;
  s.single = c.single;
  // Collects the numbers that fail the rule, so a case finds both a number wrongly kept and one
  // wrongly removed.
  const Numbers removed = testing::numbers_where(
      [&](const std::string& n) { return !passes_compound_exclusion(s, n); });
  EXPECT_EQ(removed, c.removed);
}
// Numbers made of the given digits alone, worked out without the rule under test. Four distinct
// digits give 4 × 4 × 4 = 64 numbers.
Numbers over_digits(std::string_view digits) {
  return testing::numbers_where(
      [&](const std::string& n) { return n.find_first_not_of(digits) == std::string::npos; });
}
// Some box or the single text must have more than three characters before any compound box acts,
// but then the short boxes act too: with "1234" as the single text, the box "12" removes its 2 × 2
// × 2 = 8 numbers. The single text only switches the rule on here; 134 is not among the removed.
INSTANTIATE_TEST_SUITE_P(
    Boxes, CompoundTest,
    ::testing::Values(
        CompoundCase{"short_box_with_long_single",
                     {"12", "", "", ""},
                     "1234",
                     true,
                     {"111", "112", "121", "122", "211", "212", "221", "222"}},
        CompoundCase{"all_boxes_short_removes_nothing", {"12", "", "", ""}, "", true, {}},
        CompoundCase{"four_digits_remove_64", {"1234", "", "", ""}, "", true, over_digits("1234")},
        CompoundCase{"any_box_removes", {"", "", "", "5678"}, "", true, over_digits("5678")},
        CompoundCase{"switch_off_removes_nothing", {"1234", "", "", ""}, "", false, {}},
        CompoundCase{"long_chinese_single",
                     {"12", "", "", ""},
                     "单式排除号码",
                     true,
                     {"111", "112", "121", "122", "211", "212", "221", "222"}},
        // Two characters are short, although they take six bytes in UTF-8.
        CompoundCase{"single_counts_characters_not_bytes", {"12", "", "", ""}, "一二", true, {}}),
    testing::CaseName());

// One box digit may serve several positions: 442 and 111 are covered by 1234 although the box has
// each digit once. A single digit outside the box, such as the 5 of 145, is enough to fail.
TEST(Compound, CoversNeedsEveryDigit) {
  EXPECT_TRUE(compound_covers("1234", "431"));
  EXPECT_TRUE(compound_covers("1234", "442"));
  EXPECT_TRUE(compound_covers("1234", "111"));
  EXPECT_FALSE(compound_covers("1234", "145"));
  EXPECT_FALSE(compound_covers("", "000"));
  EXPECT_EQ(over_digits("1234").size(), 64u);
}

// The order is part of the result, since base-set texts are compared exactly. Three different
// digits come out ascending, whatever their order in the input. With a pair, each number is the
// one before with its last digit moved to the front: 112, 211, 121.
TEST(Expand, StraightArrangements) {
  EXPECT_EQ(expand_to_straight("777"), "777 ");
  EXPECT_EQ(expand_to_straight("121"), "112 211 121 ");
  EXPECT_EQ(expand_to_straight("221"), "212 221 122 ");
  EXPECT_EQ(expand_to_straight("312"), "123 132 213 231 312 321 ");
}

}  // namespace
}  // namespace numsieve::engine
