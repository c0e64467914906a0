#pragma once
// The condition catalogue: every condition value the user can switch on is a
// toggle button with an integer tag (1..279, 301..530, and 601..661 for the
// history conditions) and a caption. Tags are
// the whole interface between the panel and the engine/report: both ask by tag
// whether a value is checked and what its caption is. Captions are data, not
// decoration: a number passes a group when its property text equals a checked
// caption, so they must stay exactly as listed in catalogue.cpp.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace numsieve::panel {

inline constexpr int kMaxTag = 661;           // highest condition tag
inline constexpr int kFirstHistoryTag = 601;  // the history conditions are 601..kMaxTag
inline constexpr int kFirstSelectAll = 1001;  // select-all tags are 1001..1038
inline constexpr int kLastSelectAll = 1038;

struct Rgb {
  std::uint8_t r, g, b;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The colours a button paints while checked: green with black text
// (standard) or red with yellow text (exclusion, the rows whose checked
// values remove numbers). An unchecked button always paints
// kUncheckedBackground with black text. (Not to be confused with scheme::,
// the scheme files.)
enum class ButtonColours { standard, exclusion };
struct ColourPair {
  Rgb background;
  Rgb text;
};
inline constexpr Rgb kUncheckedBackground{194, 228, 254};
inline constexpr Rgb kUncheckedText{0, 0, 0};
ColourPair colours_of(ButtonColours colours);

// The three 包含 boxes: at the 二码 row, the 组三对码 row and the 组三单码 row.
enum class IncludeBox { pair, trio_pair, trio_single };

// Every condition group, in tag order. Tables elsewhere (the run's tests, the
// report's lines) are rows keyed by this enum, each covering every group once.
enum class GroupId : std::uint8_t {
  hundreds,              // 百位
  tens,                  // 十位
  units,                 // 个位
  sum_tail,              // 和尾
  span,                  // 跨度
  digit_sum,             // 和值
  mod3_pattern,          // 除三余
  size_pattern,          // 大中小
  parity_pattern,        // 奇偶形态
  big_small_pattern,     // 大小形态
  prime_pattern,         // 质合形态
  size_ratio,            // 大中小比
  mod3_ratio,            // 除三余比
  pair,                  // 二码
  consecutive,           // 连号
  parity_ratio,          // 奇偶比
  big_small_ratio,       // 大小比
  prime_ratio,           // 质合比
  dead,                  // 废码
  banker,                // 胆码
  trio_pair,             // 组三对码
  trio_single,           // 组三单码
  rank_six,              // 组六高低形态
  rank_trio,             // 组三高低形态
  trio_feature,          // 组三特征
  consecutive_position,  // 连号定位
  consecutive_parity,    // 连号奇偶
  consecutive_order,     // 连号高低
  spread,                // 散度
  sum_tail_bs,           // 百十合
  sum_tail_sg,           // 十个合
  sum_tail_bg,           // 百个合
  diff_bs,               // 百十差
  diff_sg,               // 十个差
  diff_bg,               // 百个差
  sum_bs,                // 百十位和
  sum_sg,                // 十个位和
  sum_bg,                // 百个位和
  any_sum_tail,          // 任意合
  any_diff,              // 任意差
  any_sum,               // 任意位和
  // The history conditions: resolved against the draws before the issue a
  // panel is for (PanelState::past).
  repeat,             // 重号
  repeat_position,    // 重号定位
  neighbour,          // 邻号
  diagonal,           // 斜连
  sum_trend,          // 和值升降
  span_trend,         // 跨度升降
  sum_omission,       // 和值遗漏
  sum_tail_omission,  // 和尾遗漏
  span_omission,      // 跨度遗漏
  heat_ratio,         // 热温冷比
  recent_direct,      // 近期直选
  recent_group,       // 近期组选
};
inline constexpr std::size_t kGroupCount = 53;  // values of GroupId
// The groups of a number alone, before the history conditions.
inline constexpr std::size_t kFixedGroupCount = 41;
// The highest 容错 (and 容错组 bound) a panel or a scheme takes: the number
// of the fixed groups, which it was before the history conditions came; no
// player lets a number miss more.
inline constexpr int kMaxTolerance = int(kFixedGroupCount);
inline constexpr std::size_t index_of(GroupId g) { return static_cast<std::size_t>(g); }

// Where a group's row lives: the always-usable condition frame 条件框, the
// 金选 panel that is usable only while 启用金选 is checked, or the page of the
// history conditions (always usable; they need the draws of a lottery).
enum class Place { condition_frame, gold_panel, history_page };

struct ConditionGroup {
  GroupId id;
  std::string_view name;   // printed by the report ("百位", "二码", ...)
  std::string_view label;  // text at the left of the row; may be empty
  int first;               // the group holds exactly the tags first..last
  int last;
  int select_all;         // 1001..1038, or 0 when the group has none
  ButtonColours colours;  // initial check colours
  Place place;
  std::optional<IncludeBox> include_box;  // a "包含" box at the right end of the row
  std::string_view report_label;          // the report line's label ("百位："); the rows
                                          // with a 包含 box put "包含" or "排除" before it
  int offset;                             // y offset of the row: in 条件框 for the condition
                                          // frame, from the top of 金选面板 for the gold panel,
                                          // from the top of its page for a history condition
  std::vector<int> lines;                 // buttons per line, in display order (sums to count)
  std::vector<int> display_order;         // tags in the order the row shows them

  int count() const { return last - first + 1; }
  bool contains(int tag) const { return tag >= first && tag <= last; }
};

// All groups, in tag order (= GroupId order).
std::span<const ConditionGroup> condition_groups();

// The catalogue row of a group, and the group that carries a 包含 box.
const ConditionGroup& group(GroupId id);
const ConditionGroup& group_of_include_box(IncludeBox box);

// Groups in the order of the panel, top to bottom (condition frame first, then
// the gold panel, then the page of the history conditions).
std::vector<const ConditionGroup*> panel_order();

// True for a history condition (Place::history_page).
inline bool is_history_group(GroupId g) { return index_of(g) >= kFixedGroupCount; }

// The group whose range holds `tag`, or nullptr for a tag without a button.
const ConditionGroup* group_of_tag(int tag);
const ConditionGroup* group_by_name(std::string_view name);

// True when `tag` carries a condition button.
bool has_button(int tag);

// Caption of the button with `tag`; empty for a tag without a button.
std::string_view caption_of_tag(int tag);

// The tag of the button captioned `caption` in `group`, or 0.
int tag_of_caption(const ConditionGroup& group, std::string_view caption);
// The same in the group named `group_name`; 0 when either name is unknown.
int tag_of_caption(std::string_view group_name, std::string_view caption);

// A select-all button and what a click on it sets: `count` buttons from
// `first`. For the 二码 select-all that is only the 45 二码 buttons, although
// its checked state after a pair click also takes 组三对码 into account.
struct SelectAll {
  int tag;                // 1001..1038
  std::string_view name;  // the control's own name, e.g. "qxbw"
  int first;
  int count;
};
std::span<const SelectAll> select_alls();
const SelectAll* select_all_by_tag(int tag);

// The select-all kept in step after a click on `tag` (0 when none).
int select_all_for_tag(int tag);

// The select-all shared by 二码 and 组三对码.
inline constexpr int kPairSelectAll = 1017;

}  // namespace numsieve::panel
