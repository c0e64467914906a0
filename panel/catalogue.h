#pragma once
// The condition catalogue: every condition value the user can switch on is a
// toggle button with an integer tag (1..279, 301..530) and a caption. Tags are
// the whole interface between the panel and the engine/report: both ask by tag
// whether a value is checked and what its caption is. Captions are data, not
// decoration: a number passes a group when its property text equals a checked
// caption, so they must stay exactly as listed in catalogue.cpp.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace numsieve::panel {

inline constexpr int kMaxTag = 530;          // highest condition tag
inline constexpr int kFirstSelectAll = 1001; // select-all tags are 1001..1038
inline constexpr int kLastSelectAll = 1038;

struct Rgb {
  std::uint8_t r, g, b;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

// Colours of a checked button. An unchecked button always paints
// kUncheckedBackground with black text.
enum class Scheme { standard, exclusion };
struct SchemeColours {
  Rgb background;
  Rgb text;
};
inline constexpr Rgb kUncheckedBackground{194, 228, 254};
inline constexpr Rgb kUncheckedText{0, 0, 0};
SchemeColours scheme_colours(Scheme scheme);

// Where a group's row lives: the always-usable condition frame 条件框, or the
// 金选 panel that is usable only while 启用金选 is checked.
enum class Place { condition_frame, gold_panel };

struct ConditionGroup {
  std::string_view name;   // printed by the report ("百位", "二码", ...)
  std::string_view label;  // text at the left of the row; may be empty
  int first;               // the group holds exactly the tags first..last
  int last;
  int select_all;          // 1001..1038, or 0 when the group has none
  Scheme scheme;           // initial check colours
  Place place;
  bool include_box;        // a "包含" box at the right end of the row
  int offset;              // y offset of the row: in 条件框 for the condition
                           // frame, from the top of 金选面板 for the gold panel
  std::vector<int> lines;  // buttons per line, in display order (sums to count)
  std::vector<int> display_order;  // tags in the order the row shows them

  int count() const { return last - first + 1; }
  bool contains(int tag) const { return tag >= first && tag <= last; }
};

// All groups, in tag order.
std::span<const ConditionGroup> condition_groups();

// Groups in the order of the panel, top to bottom (condition frame first, then
// the gold panel).
std::vector<const ConditionGroup*> panel_order();

// The group whose range holds `tag`, or nullptr for a tag without a button.
const ConditionGroup* group_of_tag(int tag);
const ConditionGroup* group_by_name(std::string_view name);

// True when `tag` carries a condition button.
bool has_button(int tag);

// Caption of the button with `tag`; empty for a tag without a button.
std::string_view caption_of_tag(int tag);

// The tag of the button captioned `caption` in `group`, or 0.
int tag_of_caption(const ConditionGroup& group, std::string_view caption);

// A select-all button and what a click on it sets: `count` buttons from
// `first`. For 1017 that is only the 45 二码 buttons, although its checked
// state after a pair click also takes 组三对码 (260..269) into account.
struct SelectAll {
  int tag;                 // 1001..1038
  std::string_view name;   // the control's own name, e.g. "qxbw"
  int first;
  int count;
};
std::span<const SelectAll> select_alls();
const SelectAll* select_all_by_tag(int tag);

// The select-all kept in step after a click on `tag` (0 when none).
int select_all_for_tag(int tag);

}  // namespace numsieve::panel
