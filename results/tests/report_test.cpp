// The report text byte for byte: CR LF line breaks, spacing, labels, the
// empty-result text, the exclusion header, the condition and 金选 lines, the
// count line and each classification of the listing.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "panel/catalogue.h"
#include "panel/panel_state.h"
#include "results/report.h"

namespace {

using numsieve::panel::Classification;
using numsieve::panel::IncludeBox;
using numsieve::panel::NumberType;
using numsieve::panel::PanelState;
using numsieve::results::show_report;

// A button by its group and caption, as the panel shows it.
int tag(std::string_view group, std::string_view caption) {
  // The group is needed because captions repeat: "0" is a button of 百位, 胆码, 和值 and many others.
  const int t = numsieve::panel::tag_of_caption(group, caption);
  // EXPECT and not ASSERT, since ASSERT can only be used in functions that return void. Tags start
  // at 1, so a result of 0 or less means that the group or caption does not exist.
  EXPECT_GT(t, 0) << group << " " << caption;
  return t;
}

// Adds to what is already checked and clears nothing, so a test may call it several times on one
// state.
void check(PanelState& s, std::initializer_list<int> tags) {
  for (int t : tags) s.checked.set(static_cast<std::size_t>(t));
}

// The texts 000 to 999 in ascending order, which the expected class listings rely on. The padding
// turns 7 into "007"; the upper bound keeps the text at three characters, since a longer one would
// make the unsigned 3 - n.size() wrap.
std::vector<std::string> all_numbers() {
  std::vector<std::string> v;
  for (int i = 0; i < 1000; ++i) {
    std::string n = std::to_string(i);
    v.push_back(std::string(3 - n.size(), '0') + n);
  }
  return v;
}

// Conditions, 金选, the exclusion boxes and a classification are all set on purpose: with an empty
// result none of them may leave a trace in the text.
TEST(Report, EmptyResultIsTheTwoLineMessageWithoutTrailingBreakAndNoConditionLines) {
  PanelState s;
  check(s, {tag("百位", "1"), tag("百位", "2"), tag("百十合", "0")});
  s.gold = true;
  s.exclude = true;
  s.compound[0] = "12345";
  s.single = "123";
  s.classification = Classification::digit_sum;
  EXPECT_EQ(show_report(s, {}),
            "符合条件的号码共有0注\r\n条件太苛刻了！这是火星人登陆地球的条件。");
}

// The blank line comes from two breaks: one ends the count line, the other opens the class. A
// class ends its numbers with a space and its own break.
TEST(Report, ThreeNumbersOfOneDigitSum) {
  PanelState s;
  s.classification = Classification::digit_sum;
  const std::vector<std::string> list = {"012", "021", "111"};
  EXPECT_EQ(show_report(s, list),
            "符合条件的直选号    共有3注\r\n\r\n和值3的有3注\r\n012 021 111 \r\n");
}

// The numbers keep the order of the list, 512 before 305, and are not sorted.
TEST(Report, RegularListingIsOneRunWithoutLineBreak) {
  PanelState s;
  check(s, {tag("百位", "3"), tag("百位", "5")});
  const std::vector<std::string> list = {"512", "305", "399"};
  EXPECT_EQ(show_report(s, list), "百位：3 5 \r\n符合条件的直选号    共有3注\r\n512 305 399 ");
}

// The word follows s.type alone. 123 has three different digits, yet it is printed under the 组三
// types too, because the report does not check the list against the type.
TEST(Report, TypeWordOfEachNumberType) {
  struct Case {
    NumberType type;
    const char* count_line;
  };
  const Case cases[] = {
      {NumberType::direct, "符合条件的直选号    共有1注\r\n"},
      {NumberType::group6_direct, "符合条件的直选组六号    共有1注\r\n"},
      {NumberType::group3_direct, "符合条件的直选组三号    共有1注\r\n"},
      {NumberType::group, "符合条件的组选号    共有1注\r\n"},
      {NumberType::group6_group, "符合条件的组六组选号    共有1注\r\n"},
      {NumberType::group3_group, "符合条件的组三组选号    共有1注\r\n"},
  };
  const std::vector<std::string> list = {"123"};
  for (const auto& c : cases) {
    PanelState s;
    s.type = c.type;
    EXPECT_EQ(show_report(s, list), std::string(c.count_line) + "123 ") << c.count_line;
  }
}

// One checked button in every group: the lines come in report order (胆码
// before 废码, 除三余比 right after 除三余, 组三特征 last of the 金选 lines),
// each with its label, the caption and one space.
TEST(Report, ConditionAndGoldLinesInReportOrder) {
  PanelState s;
  check(s, {tag("百位", "1"),
            tag("十位", "1"),
            tag("个位", "1"),
            tag("胆码", "0"),
            tag("废码", "0"),
            tag("和尾", "0"),
            tag("跨度", "0"),
            tag("和值", "0"),
            tag("除三余", "210"),
            tag("除三余比", "3:0:0"),
            tag("大中小", "大中小"),
            tag("大中小比", "3:0:0"),
            tag("奇偶形态", "奇奇奇"),
            tag("大小形态", "小小小"),
            tag("质合形态", "质质质"),
            tag("奇偶比", "3:0"),
            tag("大小比", "3:0"),
            tag("质合比", "3:0"),
            tag("连号", "无连"),
            tag("二码", "01"),
            tag("组三对码", "00"),
            tag("组三单码", "0"),
            tag("百十合", "0"),
            tag("十个合", "0"),
            tag("百个合", "0"),
            tag("百十差", "0"),
            tag("十个差", "0"),
            tag("百个差", "0"),
            tag("散度", "0"),
            tag("百十位和", "0"),
            tag("十个位和", "0"),
            tag("百个位和", "0"),
            tag("组六高低形态", "高中低"),
            tag("组三高低形态", "高高低"),
            tag("连号定位", "百十"),
            tag("连号奇偶", "奇偶"),
            tag("连号高低", "高低"),
            tag("任意合", "0"),
            tag("任意差", "0"),
            tag("任意位和", "0"),
            tag("组三特征", "单号大")});
  // 金选 groups print only while this is set; without it the text would lose 百十合 and 组三特征, among
  // others, although their buttons are checked.
  s.gold = true;
  // 000 does not meet 百位 1, which is checked above. The report describes the conditions and prints
  // the list as given; it filters nothing.
  const std::vector<std::string> list = {"000"};
  EXPECT_EQ(
      show_report(s, list),
      "百位：1 \r\n十位：1 \r\n个位：1 \r\n胆码：0 \r\n废码：0 \r\n和尾：0 \r\n跨度：0 \r\n"
      "和值：0 \r\n除三余：210 \r\n除三余比：3:0:0 \r\n大中小：大中小 \r\n大中小比：3:0:0 \r\n"
      "奇偶形态：奇奇奇 \r\n大小形态：小小小 \r\n质合形态：质质质 \r\n奇偶比：3:0 \r\n"
      "大小比：3:0 \r\n质合比：3:0 \r\n连号：无连 \r\n排除二码：01 \r\n排除组三对码：00 \r\n"
      "排除组三单码：0 \r\n"
      "百十合：0 \r\n十个合：0 \r\n百个合：0 \r\n百十差：0 \r\n十个差：0 \r\n百个差：0 \r\n"
      "散度：0 \r\n百十位和：0 \r\n十个位和：0 \r\n百个位和：0 \r\n组六高低形态：高中低 \r\n"
      "组三高低形态：高高低 \r\n连号定位：百十 \r\n连号奇偶：奇偶 \r\n连号高低：高低 \r\n"
      "任意合：0 \r\n任意差：0 \r\n任意位和：0 \r\n组三特征：单号大 \r\n"
      "符合条件的直选号    共有1注\r\n000 ");
}

// The history conditions come after the 金选 lines, with the draw they read
// up to; a panel without them shows no such line whatever its anchor.
TEST(Report, HistoryLinesAndTheirAnchor) {
  // The anchor line appears once, after the last history line, however many history groups are
  // checked. The "pl3" of the anchor is shown as 排列3.
  PanelState s;
  check(s, {3});         // 百位 3
  check(s, {602});       // 重号 1
  check(s, {650, 652});  // 近期直选 1期 5期
  s.anchor = {"pl3", 2026123};
  const std::vector<std::string> list = {"312"};
  EXPECT_EQ(
      show_report(s, list),
      "百位：3 \r\n重号：1 \r\n近期直选：1期 5期 \r\n历史条件依据：排列3第2026123期及以前的开奖\r\n"
      "符合条件的直选号    共有1注\r\n312 ");
  // Same anchor and no history button: the anchor alone must not bring up the line.
  PanelState plain;
  check(plain, {3});
  plain.anchor = s.anchor;
  EXPECT_EQ(show_report(plain, list), "百位：3 \r\n符合条件的直选号    共有1注\r\n312 ");
}

// Switching 金选 off hides its lines but does not uncheck the buttons, so setting gold on the same
// state brings them back without checking anything again.
TEST(Report, GoldLinesOnlyWhileGoldIsOn) {
  PanelState s;
  check(s, {tag("百位", "1"), tag("百十合", "0"), tag("百十合", "1"), tag("组三特征", "单号大")});
  const std::vector<std::string> list = {"123"};
  EXPECT_EQ(show_report(s, list), "百位：1 \r\n符合条件的直选号    共有1注\r\n123 ");
  s.gold = true;
  EXPECT_EQ(show_report(s, list),
            "百位：1 \r\n百十合：0 1 \r\n组三特征：单号大 \r\n符合条件的直选号    共有1注\r\n123 ");
}

// A group that restricts nothing (no button) or keeps everything (all
// buttons) is not mentioned; captions come in tag order, so "0" (tag 10) is
// the last 百位 caption.
TEST(Report, GroupsWithAllOrNoButtonsCheckedAreNotPrinted) {
  // The loops check whole groups by tag range. If one tag were missing, the line of its group
  // would come back, as the second state shows by leaving out only tag 1.
  const std::vector<std::string> list = {"123"};
  PanelState s;
  for (int t = 1; t <= 10; ++t) s.checked.set(static_cast<std::size_t>(t));
  for (int t = 51; t <= 78; ++t) s.checked.set(static_cast<std::size_t>(t));
  for (int t = 301; t <= 306; ++t) s.checked.set(static_cast<std::size_t>(t));
  s.gold = true;
  EXPECT_EQ(show_report(s, list), "符合条件的直选号    共有1注\r\n123 ");

  PanelState partial;
  for (int t = 2; t <= 10; ++t) partial.checked.set(static_cast<std::size_t>(t));
  EXPECT_EQ(show_report(partial, list),
            "百位：2 3 4 5 6 7 8 9 0 \r\n符合条件的直选号    共有1注\r\n123 ");
}

// The include switch changes only the heading. The checked button and its caption stay, so 二码 with
// tag 190 reads 排除二码：16 first and 包含二码：16 once the switch is on.
TEST(Report, IncludeBoxesChooseTheHeadingOfTheThreeExclusionRows) {
  struct Case {
    const char* name;
    IncludeBox box;
    int tag;
    const char* excluded;
    const char* included;
  };
  const Case cases[] = {
      {"二码", IncludeBox::pair, 190, "排除二码：16 \r\n", "包含二码：16 \r\n"},
      {"组三对码", IncludeBox::trio_pair, 262, "排除组三对码：22 \r\n", "包含组三对码：22 \r\n"},
      {"组三单码", IncludeBox::trio_single, 279, "排除组三单码：9 \r\n", "包含组三单码：9 \r\n"},
  };
  const std::vector<std::string> list = {"456"};
  for (const auto& c : cases) {
    PanelState s;
    check(s, {c.tag});
    EXPECT_EQ(show_report(s, list), std::string(c.excluded) + "符合条件的直选号    共有1注\r\n456 ")
        << c.name;
    // The enum value is the index of the switch. The same state is used again, so this switch is
    // the only difference between the two reports.
    s.include[static_cast<std::size_t>(c.box)] = true;
    EXPECT_EQ(show_report(s, list), std::string(c.included) + "符合条件的直选号    共有1注\r\n456 ")
        << c.name;
  }
}

// A space follows the 复式 heading, and a filled box adds its text and two spaces; "1234", "",
// "56789", "0" thus gives " 1234  56789  0  ". The two lines are not treated alike: the 复式 line is
// printed bare when only the single box is filled, while the 单式 line is left out when its box is
// empty.
TEST(Report, ExclusionHeader) {
  struct Case {
    const char* name;
    bool exclude;
    std::array<std::string, 4> compound;
    std::string single;
    std::string header;
  };
  const Case cases[] = {
      {"switch off: boxes ignored", false, {"1234", "", "", ""}, "999", ""},
      {"switch on, all boxes empty: no header", true, {"", "", "", ""}, "", ""},
      {"only the single box: the compound line stays bare",
       true,
       {"", "", "", ""},
       "123",
       "排除复式： \r\n排除单式号码：123  \r\n"},
      {"compound boxes in order, empty ones skipped",
       true,
       {"1234", "", "56789", "0"},
       "",
       "排除复式： 1234  56789  0  \r\n"},
      {"compound and single",
       true,
       {"", "4567", "", ""},
       "111 222",
       "排除复式： 4567  \r\n排除单式号码：111 222  \r\n"},
  };
  const std::vector<std::string> list = {"888"};
  for (const auto& c : cases) {
    PanelState s;
    s.exclude = c.exclude;
    s.compound = c.compound;
    s.single = c.single;
    // One checked condition in each case pins the place of the header, which is before the
    // condition lines.
    check(s, {tag("百位", "8")});
    EXPECT_EQ(show_report(s, list), c.header + "百位：8 \r\n符合条件的直选号    共有1注\r\n888 ")
        << c.name;
  }
}

// The lists are out of key order, so the classes must be sorted while the numbers inside a class
// keep their list order, as 199 900 018 do. 大小比 counts digits from 5 up as big: 559 is 3:0 and 501
// is 1:2. 和尾 is the last digit of the sum, so 550 with sum 10 falls into class 0. 跨度 is the
// largest digit minus the smallest, 9 for 090.
TEST(Report, EachClassificationGroupsByItsKeysInKeyOrder) {
  struct Case {
    const char* name;
    Classification c;
    std::vector<std::string> list;
    std::string listing;
  };
  const Case cases[] = {
      {"奇偶比: absent classes are skipped",
       Classification::parity_ratio,
       {"246", "135"},
       "\r\n奇偶比为3:0的有1注\r\n135 \r\n\r\n奇偶比为0:3的有1注\r\n246 \r\n"},
      {"大小比: order 3:0 2:1 1:2 0:3",
       Classification::big_small_ratio,
       {"000", "559", "100", "501", "999"},
       "\r\n大小比为3:0的有2注\r\n559 999 \r\n\r\n大小比为1:2的有1注\r\n501 \r\n"
       "\r\n大小比为0:3的有2注\r\n000 100 \r\n"},
      {"和尾: sums 19 and 9 share tail 9",
       Classification::sum_tail,
       {"199", "900", "018", "550"},
       "\r\n和尾0的有1注\r\n550 \r\n\r\n和尾9的有3注\r\n199 900 018 \r\n"},
      {"跨度",
       Classification::span,
       {"090", "111", "123", "135"},
       "\r\n跨度0的有1注\r\n111 \r\n\r\n跨度2的有1注\r\n123 \r\n\r\n跨度4的有1注\r\n135 \r\n"
       "\r\n跨度9的有1注\r\n090 \r\n"},
      {"和值: keys up to 27",
       Classification::digit_sum,
       {"999", "000", "998"},
       "\r\n和值0的有1注\r\n000 \r\n\r\n和值26的有1注\r\n998 \r\n\r\n和值27的有1注\r\n999 \r\n"},
  };
  for (const auto& c : cases) {
    PanelState s;
    s.classification = c.c;
    const std::string count = "符合条件的直选号    共有" + std::to_string(c.list.size()) + "注\r\n";
    EXPECT_EQ(show_report(s, c.list), count + c.listing) << c.name;
  }
}

// The full set: class sizes of the digit sums are 1, 3, 6, ... 75, 75, ...; the
// sum-tail classes all hold 100 numbers.
TEST(Report, ClassSizesOverAllThousandNumbers) {
  // Replacing each digit d by 9 - d turns a sum s into 27 - s, so sums 13 and 14 have equally many
  // numbers, 75 each. For 和尾, whatever the first two digits are, exactly one last digit gives a
  // wanted tail, which makes 10 × 10 = 100 numbers a class.
  PanelState s;
  s.classification = Classification::digit_sum;
  const auto all = all_numbers();
  const std::string r = show_report(s, all);
  EXPECT_TRUE(
      r.starts_with("符合条件的直选号    共有1000注\r\n\r\n和值0的有1注\r\n000 "
                    "\r\n\r\n和值1的有3注\r\n001 010 100 \r\n"));
  // The leading break ties the heading to the start of a line, and the one at the end rules out
  // text after 注.
  EXPECT_NE(r.find("\r\n和值13的有75注\r\n"), std::string::npos);
  EXPECT_NE(r.find("\r\n和值14的有75注\r\n"), std::string::npos);
  EXPECT_TRUE(r.ends_with("\r\n和值27的有1注\r\n999 \r\n"));

  s.classification = Classification::sum_tail;
  const std::string tails = show_report(s, all);
  for (int k = 0; k < 10; ++k)
    EXPECT_NE(tails.find("\r\n和尾" + std::to_string(k) + "的有100注\r\n"), std::string::npos) << k;
}

// The functions return the whole line with its CR LF, or an empty text when there is nothing to
// say, so a caller can join them without testing. gold_summary_line looks at s.gold itself: the
// checked 百十合 gives nothing until gold is set.
TEST(Report, SummaryLineFunctions) {
  PanelState s;
  check(s, {tag("二码", "01"), tag("二码", "02"), tag("百十合", "0")});
  using numsieve::panel::GroupId;
  EXPECT_EQ(numsieve::results::summary_line(s, GroupId::pair), "排除二码：01 02 \r\n");
  EXPECT_EQ(numsieve::results::summary_line(s, GroupId::hundreds), "");
  EXPECT_EQ(numsieve::results::gold_summary_line(s, GroupId::sum_tail_bs), "");
  s.gold = true;
  EXPECT_EQ(numsieve::results::gold_summary_line(s, GroupId::sum_tail_bs), "百十合：0 \r\n");
  s.include[std::size_t(IncludeBox::pair)] = true;
  EXPECT_EQ(numsieve::results::summary_line(s, GroupId::pair), "包含二码：01 02 \r\n");
}

// A group added to the catalogue needs a row in report_rows, or its conditions would be missing
// from the report.
TEST(Report, RowsCoverEveryCatalogueGroupExactlyOnce) {
  const auto rows = numsieve::results::report_rows();
  for (const auto& g : numsieve::panel::condition_groups()) {
    const auto n =
        std::count_if(rows.begin(), rows.end(), [&](const auto& r) { return r.group == g.id; });
    EXPECT_EQ(n, 1) << g.name;
  }
  // The loop alone would not notice a row whose group is not in the catalogue; equal sizes rule
  // that out.
  EXPECT_EQ(rows.size(), numsieve::panel::condition_groups().size());
}

}  // namespace

namespace {

// result_list always holds number texts, but the report is a public function:
// a malformed entry is classified like the engine reads it (bad characters as
// 0) and never breaks the report.
TEST(Report, MalformedEntriesAreClassifiedNotFatal) {
  // Only the first three characters count, and a missing or non-digit one counts as 0: "12" gives
  // 3, "x9z" gives 0 + 9 + 0 = 9, the empty text 0, and "9999" gives 27 and not 36. The entries
  // themselves are printed unchanged, so the empty one leaves just its trailing space.
  PanelState s;
  s.classification = Classification::digit_sum;
  const std::vector<std::string> list = {"12", "x9z", "", "9999"};
  EXPECT_EQ(show_report(s, list),
            "符合条件的直选号    共有4注\r\n\r\n和值0的有1注\r\n \r\n\r\n和值3的有1注\r\n12 \r\n"
            "\r\n和值9的有1注\r\nx9z \r\n\r\n和值27的有1注\r\n9999 \r\n");
}

}  // namespace
