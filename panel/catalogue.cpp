/*
 * Holds the condition buttons as constant tables and answers lookups between tags, captions,
 * groups and select-alls. Each table is a function-local static, built on first use and unchanged
 * afterwards, so the pointers, references and views handed out stay valid. groups() is the base:
 * group_index() is derived from its tag ranges, and captions() is a separate array indexed by the
 * same tags. A tag query goes through group_of_tag, which filters out tags without a button before
 * an array is read. Ranges, captions and select-all rows are written down separately and have to
 * be changed together.
 */
#include "panel/catalogue.h"

#include <array>
#include <string>

namespace numsieve::panel {
namespace {

using B = ButtonColours;
using P = Place;

// Both ends are included: 222 and 224 give 222, 223, 224.
std::vector<int> in_tag_order(int first, int last) {
  std::vector<int> v;
  for (int t = first; t <= last; ++t) v.push_back(t);
  return v;
}

// The position rows keep "0" on the last tag but show it at the left end.
std::vector<int> zero_first(int first) {
  // For first = 11 this gives 20, 11, 12, ... 19, which the captions show as 0, 1, 2, ... 9.
  std::vector<int> v{first + 9};
  for (int t = first; t < first + 9; ++t) v.push_back(t);
  return v;
}

using Id = GroupId;
using I = IncludeBox;

// Builds one row; an empty `order` stands for plain tag order. The parameters come in another
// order than the struct's fields: here report_label precedes label, while the struct has label
// right after name and report_label after include_box. Both are string views, so swapping them
// would still compile and only show up as wrong text.
ConditionGroup make(Id id, std::string_view name, std::string_view report_label,
                    std::string_view label, int first, int last, int select_all, B colours, P place,
                    int offset, std::vector<int> lines, std::vector<int> order = {},
                    std::optional<IncludeBox> include_box = std::nullopt) {
  if (order.empty()) order = in_tag_order(first, last);
  return ConditionGroup{id,
                        name,
                        label,
                        first,
                        last,
                        select_all,
                        colours,
                        place,
                        include_box,
                        report_label,
                        offset,
                        std::move(lines),
                        std::move(order)};
}

// The rows must be pushed in GroupId order, because group() uses the enum value as an index
// without checking the row's id. The tag ranges must not overlap either, since group_index() would
// give a shared tag to the later row.
const std::vector<ConditionGroup>& groups() {
  static const std::vector<ConditionGroup> table = [] {
    const P F = P::condition_frame;
    const P G = P::gold_panel;
    std::vector<ConditionGroup> g;
    g.push_back(make(Id::hundreds, "百位", "百位：", "百位", 1, 10, 1001, B::standard, F, 0, {10},
                     zero_first(1)));
    g.push_back(make(Id::tens, "十位", "十位：", "十位", 11, 20, 1002, B::standard, F, 22, {10},
                     zero_first(11)));
    g.push_back(make(Id::units, "个位", "个位：", "个位", 21, 30, 1003, B::standard, F, 44, {10},
                     zero_first(21)));
    g.push_back(
        make(Id::sum_tail, "和尾", "和尾：", "和尾", 31, 40, 1004, B::standard, F, 110, {10}));
    g.push_back(make(Id::span, "跨度", "跨度：", "跨度", 41, 50, 1005, B::standard, F, 132, {10}));
    // The line lengths have to add up to the number of tags: 51..78 is 28 buttons, shown as 14 +
    // 14.
    g.push_back(
        make(Id::digit_sum, "和值", "和值：", "和值", 51, 78, 1006, B::standard, F, 154, {14, 14}));
    g.push_back(make(Id::mod3_pattern, "除三余", "除三余：", "除三余", 79, 105, 1007, B::standard,
                     F, 202, {9, 9, 9}));
    g.push_back(make(Id::size_pattern, "大中小", "大中小：", "大中小", 106, 132, 1009, B::standard,
                     F, 318, {9, 9, 9}));
    g.push_back(make(Id::parity_pattern, "奇偶形态", "奇偶形态：", "奇偶形态", 133, 140, 1011,
                     B::standard, F, 435, {8}));
    g.push_back(make(Id::big_small_pattern, "大小形态", "大小形态：", "大小形态", 141, 148, 1012,
                     B::standard, F, 491, {8}));
    g.push_back(make(Id::prime_pattern, "质合形态", "质合形态：", "质合形态", 149, 156, 1013,
                     B::standard, F, 547, {8}));
    g.push_back(make(Id::size_ratio, "大中小比", "大中小比：", "大中小比", 157, 166, 1010,
                     B::standard, F, 398, {10}));
    g.push_back(make(Id::mod3_ratio, "除三余比", "除三余比：", "除三余比", 167, 176, 1008,
                     B::standard, F, 281, {10}));
    // 45 buttons in lines of 16 + 18 + 11. The empty braces keep tag order and are there only to
    // reach the include_box argument behind them.
    g.push_back(make(Id::pair, "二码", "二码：", "二  码", 177, 221, 1017, B::exclusion, F, 623,
                     {16, 18, 11}, {}, I::pair));
    // The next group starts at 228, so tags 225..227 have no button and group_of_tag returns
    // nullptr for them.
    g.push_back(
        make(Id::consecutive, "连号", "连号：", "连  号", 222, 224, 0, B::standard, F, 604, {3}));
    g.push_back(make(Id::parity_ratio, "奇偶比", "奇偶比：", "奇偶比", 228, 231, 1014, B::standard,
                     F, 472, {4}));
    g.push_back(make(Id::big_small_ratio, "大小比", "大小比：", "大小比", 232, 235, 1015,
                     B::standard, F, 528, {4}));
    g.push_back(make(Id::prime_ratio, "质合比", "质合比：", "质合比", 236, 239, 1016, B::standard,
                     F, 585, {4}));
    g.push_back(make(Id::dead, "废码", "废码：", "废码", 240, 249, 0, B::exclusion, F, 88, {10}));
    g.push_back(make(Id::banker, "胆码", "胆码：", "胆码", 250, 259, 0, B::standard, F, 66, {10}));
    // select_all is 0 here although a click on this row does affect a select-all;
    // select_all_for_tag handles that case itself.
    g.push_back(make(Id::trio_pair, "组三对码", "组三对码：", "", 260, 269, 0, B::exclusion, F, 699,
                     {10}, {}, I::trio_pair));
    g.push_back(make(Id::trio_single, "组三单码", "组三单码：", "", 270, 279, 0, B::exclusion, F,
                     719, {10}, {}, I::trio_single));
    // The row is shown in another order than its tags: 306 (低中高) comes before 305 (低高中). Only the
    // display changes; captions and lookups still go by tag.
    g.push_back(make(Id::rank_six, "组六高低形态", "组六高低形态：", "组六", 301, 306, 1028,
                     B::standard, G, 260, {6}, {301, 302, 303, 304, 306, 305}));
    // Shown from 309 (低高高) to 307 (高高低), so display position says nothing about the tag.
    g.push_back(make(Id::rank_trio, "组三高低形态", "组三高低形态：", "组三", 307, 312, 1029,
                     B::standard, G, 284, {6}, {309, 312, 311, 308, 310, 307}));
    // Tag order is not panel order: this row belongs to the condition frame but stands among rows
    // of the gold panel, which is why panel_order() keeps a list of its own.
    g.push_back(make(Id::trio_feature, "组三特征", "组三特征：", "组三特征", 316, 317, 0,
                     B::standard, F, 683, {2}));
    // This group and the next two have the same offset, 413, and so share one line of the panel;
    // the third has no label of its own.
    g.push_back(make(Id::consecutive_position, "连号定位", "连号定位：", "连 号", 318, 320, 0,
                     B::standard, G, 413, {3}));
    g.push_back(make(Id::consecutive_parity, "连号奇偶", "连号奇偶：", "形态", 321, 322, 0,
                     B::standard, G, 413, {2}));
    g.push_back(make(Id::consecutive_order, "连号高低", "连号高低：", "", 323, 324, 0, B::standard,
                     G, 413, {2}));
    g.push_back(
        make(Id::spread, "散度", "散度：", "散 度", 329, 338, 1024, B::standard, G, 239, {10}));
    g.push_back(make(Id::sum_tail_bs, "百十合", "百十合：", "百十合", 339, 348, 1018, B::standard,
                     G, 114, {10}));
    g.push_back(make(Id::sum_tail_sg, "十个合", "十个合：", "十个合", 349, 358, 1019, B::standard,
                     G, 134, {10}));
    g.push_back(make(Id::sum_tail_bg, "百个合", "百个合：", "百个合", 359, 368, 1020, B::standard,
                     G, 155, {10}));
    g.push_back(make(Id::diff_bs, "百十差", "百十差：", "百十差", 369, 378, 1021, B::standard, G,
                     176, {10}));
    g.push_back(make(Id::diff_sg, "十个差", "十个差：", "十个差", 379, 388, 1022, B::standard, G,
                     197, {10}));
    g.push_back(make(Id::diff_bg, "百个差", "百个差：", "百个差", 389, 398, 1023, B::standard, G,
                     218, {10}));
    // 19 tags for the values 0..18, the possible sums of two digits, split into lines of 9 and 10.
    g.push_back(make(Id::sum_bs, "百十位和", "百十位和：", "百十位和", 399, 417, 1025, B::standard,
                     G, 0, {9, 10}));
    g.push_back(make(Id::sum_sg, "十个位和", "十个位和：", "十个位和", 418, 436, 1026, B::standard,
                     G, 38, {9, 10}));
    g.push_back(make(Id::sum_bg, "百个位和", "百个位和：", "百个位和", 437, 455, 1027, B::standard,
                     G, 76, {9, 10}));
    g.push_back(make(Id::any_sum_tail, "任意合", "任意合：", "任意合", 492, 501, 1036, B::standard,
                     G, 328, {10}));
    g.push_back(make(Id::any_diff, "任意差", "任意差：", "任意差", 502, 511, 1037, B::standard, G,
                     349, {10}));
    g.push_back(make(Id::any_sum, "任意位和", "任意位和：", "任意位和", 512, 530, 1038, B::standard,
                     G, 370, {9, 10}));
    // The history conditions, a row each on their page, 22 pixels apart.
    const P H = P::history_page;
    // This row must stay at index kFixedGroupCount (41), because is_history_group compares
    // positions with that constant. A fixed group added later has to go before it and raise the
    // constant, which would also raise kMaxTolerance.
    g.push_back(make(Id::repeat, "重号", "重号：", "重号", 601, 604, 0, B::standard, H, 0, {4}));
    g.push_back(make(Id::repeat_position, "重号定位", "重号定位：", "重号定位", 605, 608, 0,
                     B::standard, H, 22, {4}));
    g.push_back(
        make(Id::neighbour, "邻号", "邻号：", "邻号", 609, 612, 0, B::standard, H, 44, {4}));
    g.push_back(make(Id::diagonal, "斜连", "斜连：", "斜连", 613, 615, 0, B::standard, H, 66, {3}));
    g.push_back(make(Id::sum_trend, "和值升降", "和值升降：", "和值升降", 616, 618, 0, B::standard,
                     H, 88, {3}));
    g.push_back(make(Id::span_trend, "跨度升降", "跨度升降：", "跨度升降", 619, 621, 0, B::standard,
                     H, 110, {3}));
    g.push_back(make(Id::sum_omission, "和值遗漏", "和值遗漏：", "和值遗漏", 622, 627, 0,
                     B::standard, H, 132, {6}));
    g.push_back(make(Id::sum_tail_omission, "和尾遗漏", "和尾遗漏：", "和尾遗漏", 628, 633, 0,
                     B::standard, H, 154, {6}));
    g.push_back(make(Id::span_omission, "跨度遗漏", "跨度遗漏：", "跨度遗漏", 634, 639, 0,
                     B::standard, H, 176, {6}));
    g.push_back(make(Id::heat_ratio, "热温冷比", "热温冷比：", "热温冷比", 640, 649, 0, B::standard,
                     H, 198, {10}));
    g.push_back(make(Id::recent_direct, "近期直选", "近期直选：", "近期直选", 650, 655, 0,
                     B::exclusion, H, 220, {6}));
    g.push_back(make(Id::recent_group, "近期组选", "近期组选：", "近期组选", 656, 661, 0,
                     B::exclusion, H, 242, {6}));
    return g;
  }();
  return table;
}

std::string decimal(int v) { return std::to_string(v); }

// Three signs of a base-3 digit each: tag = first + 9a + 3b + c.
void fill_base3(std::array<std::string, kMaxTag + 1>& c, int first,
                const std::array<std::string_view, 3>& sign) {
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b)
      for (int d = 0; d < 3; ++d) {
        std::string s;
        s += sign[a];
        s += sign[b];
        s += sign[d];
        // With first = 79 and the signs 0, 1, 2, the digits 1, 0, 2 land on tag 79 + 9 + 0 + 2 =
        // 90, captioned "102".
        c[first + 9 * a + 3 * b + d] = s;
      }
}

// Writes the captions to consecutive tags from `first`. Nothing compares their number with the
// group's range: one too many would spill onto the next tag, one too few would leave a button with
// an empty caption.
void fill_list(std::array<std::string, kMaxTag + 1>& c, int first,
               std::initializer_list<std::string_view> captions) {
  int t = first;
  for (auto s : captions) c[t++] = std::string(s);
}

// The caption is the distance from `first`, so 51..78 become "0".."27".
void fill_numbers(std::array<std::string, kMaxTag + 1>& c, int first, int last) {
  for (int t = first; t <= last; ++t) c[t] = decimal(t - first);
}

// Indexed directly by tag; slot 0 and the tags without a button keep an empty string. The same
// caption may occur in several groups, so a caption identifies a button only together with its
// group.
const std::array<std::string, kMaxTag + 1>& captions() {
  static const auto table = [] {
    std::array<std::string, kMaxTag + 1> c;
    for (int first : {1, 11, 21}) {
      // Tags 1..9 are captioned "1".."9" and tag 10 is "0"; the same holds for the rows starting
      // at 11 and 21.
      for (int i = 0; i < 9; ++i) c[first + i] = decimal(i + 1);
      c[first + 9] = decimal(0);  // not = "0": g++ 12 warns falsely (-Wrestrict) on that form
    }
    fill_numbers(c, 31, 40);
    fill_numbers(c, 41, 50);
    fill_numbers(c, 51, 78);
    fill_base3(c, 79, {"0", "1", "2"});
    fill_base3(c, 106, {"小", "中", "大"});
    // The second half starts with 偶偶偶 (tag 137), not with 偶奇奇, so this order does not follow the
    // counting pattern of the two lists below and cannot be computed like them.
    fill_list(c, 133,
              {"奇奇奇", "奇奇偶", "奇偶奇", "奇偶偶", "偶偶偶", "偶偶奇", "偶奇偶", "偶奇奇"});
    fill_list(c, 141,
              {"小小小", "小小大", "小大小", "小大大", "大小小", "大小大", "大大小", "大大大"});
    fill_list(c, 149,
              {"质质质", "质质合", "质合质", "质合合", "合质质", "合质合", "合合质", "合合合"});
    for (int first : {157, 167})
      fill_list(c, first,
                {"3:0:0", "2:1:0", "2:0:1", "1:1:1", "1:2:0", "1:0:2", "0:3:0", "0:2:1", "0:1:2",
                 "0:0:3"});
    // The pairs have the smaller digit first: 177 is "01", 185 is "09", 186 is "12" and 221 is
    // "89". A lookup for "10" therefore finds nothing in this group.
    int t = 177;
    for (int a = 0; a <= 9; ++a)
      for (int b = a + 1; b <= 9; ++b) c[t++] = {char('0' + a), char('0' + b)};
    fill_list(c, 222, {"无连", "连号", "三连"});
    for (int first : {228, 232, 236}) fill_list(c, first, {"3:0", "2:1", "1:2", "0:3"});
    fill_numbers(c, 240, 249);
    fill_numbers(c, 250, 259);
    // The digit is doubled, so tag 263 reads "33", whereas tag 273 in the next group reads "3".
    for (int d = 0; d <= 9; ++d) c[260 + d] = std::string(2, char('0' + d));
    fill_numbers(c, 270, 279);
    fill_list(c, 301, {"高中低", "高低中", "中高低", "中低高", "低高中", "低中高"});
    fill_list(c, 307, {"高高低", "高低高", "低高高", "低低高", "低高低", "高低低"});
    fill_list(c, 316, {"单号大", "复号大"});
    fill_list(c, 318, {"百十", "十个", "百个"});
    fill_list(c, 321, {"奇偶", "偶奇"});
    fill_list(c, 323, {"高低", "低高"});
    for (int first : {329, 339, 349, 359, 369, 379, 389}) fill_numbers(c, first, first + 9);
    for (int first : {399, 418, 437}) fill_numbers(c, first, first + 18);
    fill_numbers(c, 492, 501);
    fill_numbers(c, 502, 511);
    fill_numbers(c, 512, 530);
    for (int first : {601, 605, 609}) fill_numbers(c, first, first + 3);
    fill_list(c, 613, {"左斜", "右斜", "无斜连"});
    for (int first : {616, 619}) fill_list(c, first, {"升", "平", "降"});
    // Each caption stands for a range of counts, so a count must first be turned into its range's
    // exact text: 7 belongs to "5-9".
    for (int first : {622, 628, 634})
      fill_list(c, first, {"0", "1-4", "5-9", "10-19", "20-49", "50+"});
    fill_list(
        c, 640,
        {"3:0:0", "2:1:0", "2:0:1", "1:1:1", "1:2:0", "1:0:2", "0:3:0", "0:2:1", "0:1:2", "0:0:3"});
    for (int first : {650, 656})
      fill_list(c, first, {"1期", "3期", "5期", "10期", "30期", "100期"});
    return c;
  }();
  return table;
}

// Tag -> index into groups(), -1 for tags without a button.
const std::array<int, kMaxTag + 1>& group_index() {
  static const auto table = [] {
    std::array<int, kMaxTag + 1> idx;
    // -1 marks slot 0 and the gaps between groups; it has to be filled in first because 0 is a
    // valid index, that of 百位.
    idx.fill(-1);
    const auto& g = groups();
    for (std::size_t i = 0; i < g.size(); ++i)
      for (int t = g[i].first; t <= g[i].last; ++t) idx[t] = static_cast<int>(i);
    return idx;
  }();
  return table;
}

// The fourth value is a count, not a last tag: 1006 covers 28 buttons from 51, hence 51..78. Each
// row repeats the range of the group whose select_all names it, so the two tables must agree. The
// tags 1030..1035 are not used.
const std::vector<SelectAll>& select_all_table() {
  static const std::vector<SelectAll> table = {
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
  return table;
}

}  // namespace

ColourPair colours_of(ButtonColours colours) {
  if (colours == ButtonColours::exclusion) return {{255, 0, 0}, {255, 255, 0}};
  return {{0, 255, 0}, {0, 0, 0}};
}

std::span<const ConditionGroup> condition_groups() { return groups(); }

// A plain index without a range check, right only while the table follows GroupId order.
const ConditionGroup& group(GroupId id) { return groups()[index_of(id)]; }

const ConditionGroup& group_of_include_box(IncludeBox box) {
  switch (box) {
    case IncludeBox::pair: return group(GroupId::pair);
    case IncludeBox::trio_pair: return group(GroupId::trio_pair);
    case IncludeBox::trio_single: return group(GroupId::trio_single);
  }
  // Reached only with a value outside the enum; the switch names each box and has no default.
  return group(GroupId::pair);
}

std::vector<const ConditionGroup*> panel_order() {
  // The array size rejects a surplus name at compile time, but a missing one leaves an empty view
  // at the end. That, like a misspelt name, makes group_by_name return nullptr, which would be put
  // into the result unchecked.
  static constexpr std::array<std::string_view, kGroupCount> names = {
      "百位",     "十位",     "个位",     "胆码",     "废码",     "和尾",         "跨度",
      "和值",     "除三余",   "除三余比", "大中小",   "大中小比", "奇偶形态",     "奇偶比",
      "大小形态", "大小比",   "质合形态", "质合比",   "连号",     "二码",         "组三特征",
      "组三对码", "组三单码", "百十位和", "十个位和", "百个位和", "百十合",       "十个合",
      "百个合",   "百十差",   "十个差",   "百个差",   "散度",     "组六高低形态", "组三高低形态",
      "任意合",   "任意差",   "任意位和", "连号定位", "连号奇偶", "连号高低",     "重号",
      "重号定位", "邻号",     "斜连",     "和值升降", "跨度升降", "和值遗漏",     "和尾遗漏",
      "跨度遗漏", "热温冷比", "近期直选", "近期组选"};
  std::vector<const ConditionGroup*> out;
  for (auto n : names) out.push_back(group_by_name(n));
  return out;
}

const ConditionGroup* group_of_tag(int tag) {
  // The bounds are tested before the array is read, so a select-all tag such as 1001 gives nullptr
  // as well.
  if (tag < 1 || tag > kMaxTag) return nullptr;
  int i = group_index()[tag];
  return i < 0 ? nullptr : &groups()[static_cast<std::size_t>(i)];
}

const ConditionGroup* group_by_name(std::string_view name) {
  // Compares with name, not label: 二码 is found, but its label, written with spaces, is not.
  for (const auto& g : groups())
    if (g.name == name) return &g;
  return nullptr;
}

bool has_button(int tag) { return group_of_tag(tag) != nullptr; }

std::string_view caption_of_tag(int tag) {
  // The check also guards the array index below, as it rejects negative tags and those above
  // kMaxTag.
  if (!has_button(tag)) return {};
  return captions()[static_cast<std::size_t>(tag)];
}

// Searches only this group's range: "0" gives 10 in 百位 but 31 in 和尾. Tags start at 1, so 0 is free
// to mean not found.
int tag_of_caption(const ConditionGroup& group, std::string_view caption) {
  for (int t = group.first; t <= group.last; ++t)
    if (caption_of_tag(t) == caption) return t;
  return 0;
}

int tag_of_caption(std::string_view group_name, std::string_view caption) {
  const ConditionGroup* group = group_by_name(group_name);
  return group ? tag_of_caption(*group, caption) : 0;
}

std::span<const SelectAll> select_alls() { return select_all_table(); }

const SelectAll* select_all_by_tag(int tag) {
  for (const auto& s : select_all_table())
    if (s.tag == tag) return &s;
  return nullptr;
}

int select_all_for_tag(int tag) {
  // Must come before the general lookup, which would return this row's own select_all, 0. Tag 263
  // thus gives 1017, while 273 in 组三单码 gives 0.
  if (group(GroupId::trio_pair).contains(tag)) return kPairSelectAll;  // shares 二码's
  const ConditionGroup* g = group_of_tag(tag);
  return g ? g->select_all : 0;
}

}  // namespace numsieve::panel
