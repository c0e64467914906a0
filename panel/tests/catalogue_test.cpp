// The condition catalogue as tables: every group with its tags, captions in
// tag order, label, select-all, colours, place, row layout and display order.
// The expected captions are written out literally so that a slip in a
// generating formula (除三余, 大中小, 二码) shows.

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "panel/catalogue.h"
#include "panel/condition_store.h"
#include "panel/panel_state.h"

namespace numsieve::panel {
namespace {

// Table rows print as their name in test listings and failures.
template <typename Row>
requires requires(const Row& r) { r.id; }
void PrintTo(const Row& row, std::ostream* os) { *os << row.id; }

// Splitting on runs of whitespace means a caption cannot itself contain a space. Empty text gives
// an empty vector.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

const char* const k0to9 = "0 1 2 3 4 5 6 7 8 9";
// The sum of two digits runs from 0 to 9 + 9 = 18, so this makes 19 captions, one for each tag of
// a position-sum row such as 399..417.
const char* const k0to18 = "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18";
// The ten ways to split three digits over three classes; the parts of each caption add up to 3.
// The order is the tag order and not a sorted one: 1:1:1 is fourth, so it belongs to tag 157 + 3 =
// 160 in 大中小比, 170 in 除三余比 and 643 in 热温冷比.
const char* const kRatio3 = "3:0:0 2:1:0 2:0:1 1:1:1 1:2:0 1:0:2 0:3:0 0:2:1 0:1:2 0:0:3";
// The same for two classes: four splits of three digits, shared by 奇偶比, 大小比 and 质合比.
const char* const kRatio2 = "3:0 2:1 1:2 0:3";

// One expected group. The fields from label to lines are compared one to one with the
// ConditionGroup found under `name`; captions and display are first expanded to one entry per tag.
struct GroupCase {
  const char* id;  // test name
  std::string name;
  std::string label;
  // Both ends of the tag range are included, so a group has last - first + 1 buttons. select_all
  // is 0 for a group that names no select-all of its own.
  int first, last, select_all;
  ButtonColours colours;
  Place place;
  // Only the presence of the box is compared, not what it holds.
  bool include_box;
  // Offsets start again from 0 in each Place, so 百位, 百十位和 and 重号 can all have 0. Groups may also
  // share one: the three 连号 groups of the gold panel are all at 413.
  int offset;
  // Buttons on each line of the row, from the top. The numbers add up to the size of the tag
  // range: 二码 has 16 + 18 + 11 = 45 buttons for tags 177..221.
  std::vector<int> lines;
  std::string captions;      // in tag order, separated by spaces
  std::vector<int> display;  // empty: tag order
};
// GoogleTest finds this overload through the namespace of the argument. Without a printer it would
// show a row as raw bytes.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.id; }

// Short names keep a simple row of the table below on one line.
const ButtonColours STD = ButtonColours::standard;
const ButtonColours EXC = ButtonColours::exclusion;
const Place F = Place::condition_frame;
const Place G = Place::gold_panel;
const Place H = Place::history_page;
const char* const kOmissionRanges = "0 1-4 5-9 10-19 20-49 50+";
const char* const kRecent = "1期 3期 5期 10期 30期 100期";

// Rows stand in tag order, not in the order of the panel. A new group needs a row here, a name in
// PanelOrderTopToBottom and a new total in EveryOtherTagCarriesAButton. Where a caption string is
// broken over several literals, each piece but the last must end in a space: the compiler joins
// them, and "122" "200" would become the single caption 122200. The three digit rows have caption
// 0 on their last tag but show it first, which is why they spell out a display order.
const GroupCase kGroups[] = {
    {"Hundreds",
     "百位",
     "百位",
     1,
     10,
     1001,
     STD,
     F,
     false,
     0,
     {10},
     "1 2 3 4 5 6 7 8 9 0",
     {10, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"Tens",
     "十位",
     "十位",
     11,
     20,
     1002,
     STD,
     F,
     false,
     22,
     {10},
     "1 2 3 4 5 6 7 8 9 0",
     {20, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    {"Units",
     "个位",
     "个位",
     21,
     30,
     1003,
     STD,
     F,
     false,
     44,
     {10},
     "1 2 3 4 5 6 7 8 9 0",
     {30, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
    {"SumTail", "和尾", "和尾", 31, 40, 1004, STD, F, false, 110, {10}, k0to9, {}},
    {"Span", "跨度", "跨度", 41, 50, 1005, STD, F, false, 132, {10}, k0to9, {}},
    {"DigitSum",
     "和值",
     "和值",
     51,
     78,
     1006,
     STD,
     F,
     false,
     154,
     {14, 14},
     "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27",
     {}},
    {"Mod3Pattern",
     "除三余",
     "除三余",
     79,
     105,
     1007,
     STD,
     F,
     false,
     202,
     {9, 9, 9},
     "000 001 002 010 011 012 020 021 022 100 101 102 110 111 112 120 121 122 "
     "200 201 202 210 211 212 220 221 222",
     {}},
    {"SizePattern",
     "大中小",
     "大中小",
     106,
     132,
     1009,
     STD,
     F,
     false,
     318,
     {9, 9, 9},
     "小小小 小小中 小小大 小中小 小中中 小中大 小大小 小大中 小大大 "
     "中小小 中小中 中小大 中中小 中中中 中中大 中大小 中大中 中大大 "
     "大小小 大小中 大小大 大中小 大中中 大中大 大大小 大大中 大大大",
     {}},
    {"OddEvenPattern",
     "奇偶形态",
     "奇偶形态",
     133,
     140,
     1011,
     STD,
     F,
     false,
     435,
     {8},
     "奇奇奇 奇奇偶 奇偶奇 奇偶偶 偶偶偶 偶偶奇 偶奇偶 偶奇奇",
     {}},
    {"BigSmallPattern",
     "大小形态",
     "大小形态",
     141,
     148,
     1012,
     STD,
     F,
     false,
     491,
     {8},
     "小小小 小小大 小大小 小大大 大小小 大小大 大大小 大大大",
     {}},
    {"PrimePattern",
     "质合形态",
     "质合形态",
     149,
     156,
     1013,
     STD,
     F,
     false,
     547,
     {8},
     "质质质 质质合 质合质 质合合 合质质 合质合 合合质 合合合",
     {}},
    {"SizeRatio", "大中小比", "大中小比", 157, 166, 1010, STD, F, false, 398, {10}, kRatio3, {}},
    {"Mod3Ratio", "除三余比", "除三余比", 167, 176, 1008, STD, F, false, 281, {10}, kRatio3, {}},
    {"Pair",
     "二码",
     "二  码",
     177,
     221,
     1017,
     EXC,
     F,
     true,
     623,
     {16, 18, 11},
     "01 02 03 04 05 06 07 08 09 12 13 14 15 16 17 18 19 23 24 25 26 27 28 29 "
     "34 35 36 37 38 39 45 46 47 48 49 56 57 58 59 67 68 69 78 79 89",
     {}},
    {"Link", "连号", "连  号", 222, 224, 0, STD, F, false, 604, {3}, "无连 连号 三连", {}},
    {"OddEvenRatio", "奇偶比", "奇偶比", 228, 231, 1014, STD, F, false, 472, {4}, kRatio2, {}},
    {"BigSmallRatio", "大小比", "大小比", 232, 235, 1015, STD, F, false, 528, {4}, kRatio2, {}},
    {"PrimeRatio", "质合比", "质合比", 236, 239, 1016, STD, F, false, 585, {4}, kRatio2, {}},
    {"Dead", "废码", "废码", 240, 249, 0, EXC, F, false, 88, {10}, k0to9, {}},
    {"Banker", "胆码", "胆码", 250, 259, 0, STD, F, false, 66, {10}, k0to9, {}},
    {"TrioPair",
     "组三对码",
     "",
     260,
     269,
     0,
     EXC,
     F,
     true,
     699,
     {10},
     "00 11 22 33 44 55 66 77 88 99",
     {}},
    {"TrioSingle", "组三单码", "", 270, 279, 0, EXC, F, true, 719, {10}, k0to9, {}},
    {"Group6HighLow",
     "组六高低形态",
     "组六",
     301,
     306,
     1028,
     STD,
     G,
     false,
     260,
     {6},
     "高中低 高低中 中高低 中低高 低高中 低中高",
     {301, 302, 303, 304, 306, 305}},
    // Second line of the 高中低 block.
    {"Group3HighLow",
     "组三高低形态",
     "组三",
     307,
     312,
     1029,
     STD,
     G,
     false,
     284,
     {6},
     "高高低 高低高 低高高 低低高 低高低 高低低",
     {309, 312, 311, 308, 310, 307}},
    {"TrioFeature",
     "组三特征",
     "组三特征",
     316,
     317,
     0,
     STD,
     F,
     false,
     683,
     {2},
     "单号大 复号大",
     {}},
    {"LinkPlace", "连号定位", "连 号", 318, 320, 0, STD, G, false, 413, {3}, "百十 十个 百个", {}},
    {"LinkOddEven", "连号奇偶", "形态", 321, 322, 0, STD, G, false, 413, {2}, "奇偶 偶奇", {}},
    {"LinkHighLow", "连号高低", "", 323, 324, 0, STD, G, false, 413, {2}, "高低 低高", {}},
    {"Spread", "散度", "散 度", 329, 338, 1024, STD, G, false, 239, {10}, k0to9, {}},
    {"HundredsTensSumTail",
     "百十合",
     "百十合",
     339,
     348,
     1018,
     STD,
     G,
     false,
     114,
     {10},
     k0to9,
     {}},
    {"TensUnitsSumTail", "十个合", "十个合", 349, 358, 1019, STD, G, false, 134, {10}, k0to9, {}},
    {"HundredsUnitsSumTail",
     "百个合",
     "百个合",
     359,
     368,
     1020,
     STD,
     G,
     false,
     155,
     {10},
     k0to9,
     {}},
    {"HundredsTensDiff", "百十差", "百十差", 369, 378, 1021, STD, G, false, 176, {10}, k0to9, {}},
    {"TensUnitsDiff", "十个差", "十个差", 379, 388, 1022, STD, G, false, 197, {10}, k0to9, {}},
    {"HundredsUnitsDiff", "百个差", "百个差", 389, 398, 1023, STD, G, false, 218, {10}, k0to9, {}},
    {"HundredsTensSum",
     "百十位和",
     "百十位和",
     399,
     417,
     1025,
     STD,
     G,
     false,
     0,
     {9, 10},
     k0to18,
     {}},
    {"TensUnitsSum",
     "十个位和",
     "十个位和",
     418,
     436,
     1026,
     STD,
     G,
     false,
     38,
     {9, 10},
     k0to18,
     {}},
    {"HundredsUnitsSum",
     "百个位和",
     "百个位和",
     437,
     455,
     1027,
     STD,
     G,
     false,
     76,
     {9, 10},
     k0to18,
     {}},
    {"AnySumTail", "任意合", "任意合", 492, 501, 1036, STD, G, false, 328, {10}, k0to9, {}},
    {"AnyDiff", "任意差", "任意差", 502, 511, 1037, STD, G, false, 349, {10}, k0to9, {}},
    {"AnyPairSum", "任意位和", "任意位和", 512, 530, 1038, STD, G, false, 370, {9, 10}, k0to18, {}},
    // The history conditions, on a page of their own.
    {"Repeat", "重号", "重号", 601, 604, 0, STD, H, false, 0, {4}, "0 1 2 3", {}},
    {"RepeatPosition", "重号定位", "重号定位", 605, 608, 0, STD, H, false, 22, {4}, "0 1 2 3", {}},
    {"Neighbour", "邻号", "邻号", 609, 612, 0, STD, H, false, 44, {4}, "0 1 2 3", {}},
    {"Diagonal", "斜连", "斜连", 613, 615, 0, STD, H, false, 66, {3}, "左斜 右斜 无斜连", {}},
    {"SumTrend", "和值升降", "和值升降", 616, 618, 0, STD, H, false, 88, {3}, "升 平 降", {}},
    {"SpanTrend", "跨度升降", "跨度升降", 619, 621, 0, STD, H, false, 110, {3}, "升 平 降", {}},
    {"SumOmission",
     "和值遗漏",
     "和值遗漏",
     622,
     627,
     0,
     STD,
     H,
     false,
     132,
     {6},
     kOmissionRanges,
     {}},
    {"SumTailOmission",
     "和尾遗漏",
     "和尾遗漏",
     628,
     633,
     0,
     STD,
     H,
     false,
     154,
     {6},
     kOmissionRanges,
     {}},
    {"SpanOmission",
     "跨度遗漏",
     "跨度遗漏",
     634,
     639,
     0,
     STD,
     H,
     false,
     176,
     {6},
     kOmissionRanges,
     {}},
    {"HeatRatio", "热温冷比", "热温冷比", 640, 649, 0, STD, H, false, 198, {10}, kRatio3, {}},
    {"RecentDirect", "近期直选", "近期直选", 650, 655, 0, EXC, H, false, 220, {6}, kRecent, {}},
    {"RecentGroup", "近期组选", "近期组选", 656, 661, 0, EXC, H, false, 242, {6}, kRecent, {}},
};

class GroupTable : public testing::TestWithParam<GroupCase> {};

// Checks the group's own fields first, then looks up each tag of its range in both directions and
// through a store, and last compares the display order.
TEST_P(GroupTable, GroupHoldsExactlyItsTagsWithTheirCaptions) {
  const GroupCase& c = GetParam();
  const ConditionGroup* g = group_by_name(c.name);
  // The test has to stop here when the name is unknown, since everything below reads through g.
  ASSERT_NE(g, nullptr) << c.name;
  EXPECT_EQ(g->label, c.label);
  EXPECT_EQ(g->first, c.first);
  EXPECT_EQ(g->last, c.last);
  EXPECT_EQ(g->select_all, c.select_all);
  EXPECT_EQ(g->colours, c.colours);
  EXPECT_EQ(g->place, c.place);
  EXPECT_EQ(g->include_box.has_value(), c.include_box);
  EXPECT_EQ(g->offset, c.offset);
  EXPECT_EQ(g->lines, c.lines);

  const std::vector<std::string> captions = words(c.captions);
  // Guards the indexing in the loop below, and catches a caption that was lost or fused with its
  // neighbour. For 除三余 it asks for 105 - 79 + 1 = 27 words.
  ASSERT_EQ(static_cast<int>(captions.size()), c.last - c.first + 1);
  const ConditionStore store;
  for (int t = c.first; t <= c.last; ++t) {
    // Captions are found by distance from the first tag: tag 100 of 除三余 is entry 100 - 79 = 21,
    // which is "210".
    const std::string& want = captions[static_cast<std::size_t>(t - c.first)];
    SCOPED_TRACE(testing::Message() << "tag " << t);
    EXPECT_EQ(caption_of_tag(t), want);
    // Compares addresses, not contents: the lookup by tag and the lookup by name must lead to the
    // same ConditionGroup object. A lookup that returned an equal copy would fail here.
    EXPECT_EQ(group_of_tag(t), g);
    EXPECT_TRUE(has_button(t));
    // The way back from caption to tag. It takes the group because captions repeat between groups
    // ("0" appears in many of them); within one group each caption must be unique for this to
    // hold.
    EXPECT_EQ(tag_of_caption(*g, want), t);
    const ConditionButton* b = store.button(t);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->tag, t);
    EXPECT_EQ(b->caption, want);
    EXPECT_EQ(b->group, g);
    EXPECT_EQ(b->colours, c.colours);
    EXPECT_FALSE(PanelState{}.is_checked(t));
  }

  // Rows that leave display empty expect plain tag order, so the full list is built before
  // comparing. The entries are tags, not positions in the row.
  std::vector<int> display = c.display;
  if (display.empty())
    for (int t = c.first; t <= c.last; ++t) display.push_back(t);
  EXPECT_EQ(g->display_order, display);
}

// The suffix comes from the ASCII id because GoogleTest wants unique test names made of letters,
// digits and underscores; the Chinese group names would not do.
INSTANTIATE_TEST_SUITE_P(Catalogue, GroupTable, testing::ValuesIn(kGroups),
                         [](const auto& row) { return std::string(row.param.id); });

// Runs the comparison the other way round from GroupTable: a group that exists in the catalogue
// but has no row in the table shows up here.
TEST(Catalogue, HasExactlyTheGroupsOfTheTable) {
  std::set<std::string> expected;
  for (const GroupCase& c : kGroups) expected.insert(c.name);
  std::set<std::string> actual;
  for (const ConditionGroup& g : condition_groups()) actual.insert(std::string(g.name));
  EXPECT_EQ(actual, expected);
  // The sets drop duplicates, so the sizes are compared as well; a group listed twice in the
  // catalogue would pass the check above.
  EXPECT_EQ(condition_groups().size(), std::size(kGroups));
}

// Spot checks worked out by hand, independent of the literal captions above. For "210" the formula
// gives 79 + 18 + 3 + 0 = 100.
TEST(Catalogue, IrregularCaptionsFollowTheirFormulas) {
  // 除三余 "abc" = 79 + 9a + 3b + c; 大中小 with 小 = 0, 中 = 1, 大 = 2.
  EXPECT_EQ(caption_of_tag(100), "210");
  // The same formula with base 106: 大 = 2, 中 = 1, 小 = 0 gives 106 + 18 + 3 + 0 = 127.
  EXPECT_EQ(caption_of_tag(127), "大中小");
  EXPECT_EQ(caption_of_tag(10), "0");  // hundreds digit 0 is tag 10, not tag 1
  EXPECT_EQ(caption_of_tag(1), "1");
  // 大中小比 and 除三余比 share their captions, tag for tag.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(caption_of_tag(157 + i), caption_of_tag(167 + i));
}

// A run of tags, both ends included, that must have no condition button.
struct NoButtonCase {
  const char* id;
  int first, last;
};
void PrintTo(const NoButtonCase& c, std::ostream* os) { *os << c.id; }

class TagsWithoutButton : public testing::TestWithParam<NoButtonCase> {};

// Every lookup must answer "nothing" for these tags, negative ones included, by a null pointer, an
// empty caption or 0. The select-all tags 1001..1038 belong here too: they are not condition tags,
// so they have no button, no group and no select-all to keep in step.
TEST_P(TagsWithoutButton, FindNoButton) {
  ConditionStore store;
  for (int t = GetParam().first; t <= GetParam().last; ++t) {
    SCOPED_TRACE(testing::Message() << "tag " << t);
    EXPECT_FALSE(has_button(t));
    EXPECT_EQ(group_of_tag(t), nullptr);
    EXPECT_TRUE(caption_of_tag(t).empty());
    EXPECT_EQ(store.button(t), nullptr);
    EXPECT_TRUE(store.caption(t).empty());
    PanelState s;
    // The bit is set directly to show that is_checked looks at more than the bit. The range test
    // comes first because a negative tag would turn into a huge index in the cast.
    if (t >= 0 && t <= kMaxTag) s.checked.set(static_cast<std::size_t>(t));
    EXPECT_FALSE(s.is_checked(t)) << "a tag without a button is never checked";
    EXPECT_EQ(select_all_for_tag(t), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, TagsWithoutButton,
    testing::Values(NoButtonCase{"Zero", 0, 0}, NoButtonCase{"Negative", -3, -1},
                    NoButtonCase{"After225", 225, 227}, NoButtonCase{"From280To300", 280, 300},
                    NoButtonCase{"After313", 313, 315}, NoButtonCase{"After325", 325, 328},
                    NoButtonCase{"From456To491", 456, 491}, NoButtonCase{"From531To600", 531, 600},
                    NoButtonCase{"PastTheEnd", 662, 670},
                    NoButtonCase{"SelectAllTags", 1001, 1038}),
    [](const auto& row) { return std::string(row.param.id); });

// The total closes the gap between the two tables: a button that appeared on a tag neither of them
// lists would change the count.
TEST(Catalogue, EveryOtherTagCarriesAButton) {
  int buttons = 0;
  for (int t = 1; t <= kMaxTag; ++t) buttons += has_button(t) ? 1 : 0;
  // 1..279 without 225..227; 301..530 without 313..315, 325..328 and
  // 456..491; the 61 history tags 601..661.
  EXPECT_EQ(buttons, 279 - 3 + (530 - 300) - 3 - 4 - 36 + 61);  // 524
}

TEST(Catalogue, PanelOrderTopToBottom) {
  // The order is by place (condition frame, gold panel, history page) and then by offset, not by
  // tag: 胆码 (tags from 250, offset 66) comes before 废码 (tags from 240, offset 88). The three
  // groups at offset 413 follow in tag order.
  const char* const names[] = {
      "百位",     "十位",     "个位",     "胆码",     "废码",     "和尾",         "跨度",
      "和值",     "除三余",   "除三余比", "大中小",   "大中小比", "奇偶形态",     "奇偶比",
      "大小形态", "大小比",   "质合形态", "质合比",   "连号",     "二码",         "组三特征",
      "组三对码", "组三单码", "百十位和", "十个位和", "百个位和", "百十合",       "十个合",
      "百个合",   "百十差",   "十个差",   "百个差",   "散度",     "组六高低形态", "组三高低形态",
      "任意合",   "任意差",   "任意位和", "连号定位", "连号奇偶", "连号高低",     "重号",
      "重号定位", "邻号",     "斜连",     "和值升降", "跨度升降", "和值遗漏",     "和尾遗漏",
      "跨度遗漏", "热温冷比", "近期直选", "近期组选"};
  const auto order = panel_order();
  // A different length must end the test, since the loop indexes both lists with the same i.
  ASSERT_EQ(order.size(), std::size(names));
  for (std::size_t i = 0; i < order.size(); ++i) {
    ASSERT_NE(order[i], nullptr) << names[i];
    EXPECT_EQ(order[i]->name, names[i]);
  }
}

TEST(Catalogue, ColourPair) {
  // The parentheses round Rgb{...} are needed: the preprocessor does not see braces as grouping
  // and would split the macro's arguments at the commas.
  EXPECT_EQ(colours_of(ButtonColours::standard).background, (Rgb{0, 255, 0}));
  EXPECT_EQ(colours_of(ButtonColours::standard).text, (Rgb{0, 0, 0}));
  EXPECT_EQ(colours_of(ButtonColours::exclusion).background, (Rgb{255, 0, 0}));
  EXPECT_EQ(colours_of(ButtonColours::exclusion).text, (Rgb{255, 255, 0}));
  EXPECT_EQ(kUncheckedBackground, (Rgb{194, 228, 254}));
  EXPECT_EQ(kUncheckedText, (Rgb{0, 0, 0}));
}

// --- select-alls -----------------------------------------------------------

struct SelectAllCase {
  int tag;
  const char* name;
  // A count here, not a last tag: 1006 with first 51 and count 28 covers 51..78.
  int first, count;
};
void PrintTo(const SelectAllCase& c, std::ostream* os) { *os << c.name; }

const SelectAllCase kSelectAlls[] = {
    {1001, "qxbw", 1, 10},     {1002, "qxs", 11, 10},     {1003, "qxg", 21, 10},
    {1004, "qxhw", 31, 10},    {1005, "qxkd", 41, 10},    {1006, "qxhz", 51, 28},
    {1007, "qxcsy", 79, 27},   {1008, "qxcsyb", 167, 10}, {1009, "qxdzx", 106, 27},
    {1010, "qxdzxb", 157, 10}, {1011, "qxjo", 133, 8},    {1012, "qxdx", 141, 8},
    {1013, "qxzh", 149, 8},    {1014, "qxjob", 228, 4},   {1015, "qxdxb", 232, 4},
    {1016, "qxzhb", 236, 4},   {1017, "qxsm", 177, 45},   {1018, "qxbsh", 339, 10},
    {1019, "qxsgh", 349, 10},  {1020, "qxbgh", 359, 10},  {1021, "qxbsc", 369, 10},
    {1022, "qxsgc", 379, 10},  {1023, "qxbgc", 389, 10},  {1024, "qxsd", 329, 10},
    {1025, "qxbs", 399, 19},   {1026, "qxsg", 418, 19},   {1027, "qxbg", 437, 19},
    {1028, "qxzl", 301, 6},    {1029, "qxzs", 307, 6},    {1036, "qxryh", 492, 10},
    {1037, "qxryc", 502, 10},  {1038, "qxrywh", 512, 19},
};

class SelectAllTable : public testing::TestWithParam<SelectAllCase> {};

TEST_P(SelectAllTable, NameAndRangeItSets) {
  const SelectAllCase& c = GetParam();
  const SelectAll* s = select_all_by_tag(c.tag);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->name, c.name);
  EXPECT_EQ(s->first, c.first);
  EXPECT_EQ(s->count, c.count);
  // The group starting at `first` names this select-all as its own.
  const ConditionGroup* g = group_of_tag(c.first);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->select_all, c.tag);
  // A select-all covers its group completely, neither less nor more.
  EXPECT_EQ(g->count(), c.count);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SelectAllTable, testing::ValuesIn(kSelectAlls),
                         [](const auto& row) { return std::string(row.param.name); });

// The equal size, together with SelectAllTable, leaves no room for a select-all that the table
// lacks. The null checks cover the hole at 1030..1035 and the tags just outside both ends.
TEST(Catalogue, SelectAllTagsInUse) {
  EXPECT_EQ(select_alls().size(), std::size(kSelectAlls));
  for (int t = 1030; t <= 1035; ++t) EXPECT_EQ(select_all_by_tag(t), nullptr) << t;
  EXPECT_EQ(select_all_by_tag(1000), nullptr);
  EXPECT_EQ(select_all_by_tag(1039), nullptr);
}

// The select-all kept in step by a click on a condition button.
struct StepCase {
  int first, last, select_all;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << "tags " << c.first << ".." << c.last; }

// This mostly agrees with the group's own select_all, but 260..269 (组三对码) is an exception: that
// group names none and lies outside the range 177..221 of 1017, yet its tags answer 1017, the
// select-all of 二码. A range may span several groups when the answer is the same, as 318..324 and
// 601..661 do.
const StepCase kSteps[] = {
    {1, 10, 1001},
    {11, 20, 1002},
    {21, 30, 1003},
    {31, 40, 1004},
    {41, 50, 1005},
    {51, 78, 1006},
    {79, 105, 1007},
    {106, 132, 1009},
    {133, 140, 1011},
    {141, 148, 1012},
    {149, 156, 1013},
    {157, 166, 1010},
    {167, 176, 1008},
    {177, 221, 1017},
    {260, 269, 1017},
    {228, 231, 1014},
    {232, 235, 1015},
    {236, 239, 1016},
    {301, 306, 1028},
    {307, 312, 1029},
    {329, 338, 1024},
    {339, 348, 1018},
    {349, 358, 1019},
    {359, 368, 1020},
    {369, 378, 1021},
    {379, 388, 1022},
    {389, 398, 1023},
    {399, 417, 1025},
    {418, 436, 1026},
    {437, 455, 1027},
    {492, 501, 1036},
    {502, 511, 1037},
    {512, 530, 1038},
    // Rows whose clicks keep no select-all in step.
    {222, 224, 0},
    {240, 249, 0},
    {250, 259, 0},
    {270, 279, 0},
    {316, 317, 0},
    {318, 324, 0},
    {601, 661, 0},
};

class SelectAllForTag : public testing::TestWithParam<StepCase> {};

TEST_P(SelectAllForTag, EveryTagOfTheRange) {
  for (int t = GetParam().first; t <= GetParam().last; ++t)
    EXPECT_EQ(select_all_for_tag(t), GetParam().select_all) << "tag " << t;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SelectAllForTag, testing::ValuesIn(kSteps),
                         [](const auto& row) {
                           // The rows have no name of their own, so the range makes one, such as
                           // Tags260To269. It stays unique as long as no two rows have the same
                           // range.
                           return "Tags" + std::to_string(row.param.first) + "To" +
                                  std::to_string(row.param.last);
                         });

}  // namespace
}  // namespace numsieve::panel
