/*
 * Holds the text tables for the panel's enums and the longer PanelState members. caption and
 * plain_name index a table by enum value, and the parse functions search a table and turn the
 * index back into the enum, so each table must keep the order of its enumerators.
 */
#include "panel/panel_state.h"

#include <array>
#include <utility>

namespace numsieve::panel {
namespace {

constexpr std::array<std::string_view, 6> kTypeCaptions = {"直选号", "组六直选", "组三直选",
                                                           "组选号", "组六组选", "组三组选"};
constexpr std::array<std::string_view, 4> kMethodCaptions = {"定位", "不定位", "胆拖", "大底"};
constexpr std::array<std::string_view, 6> kClassCaptions = {"常 规", "和 值",  "和 尾",
                                                            "跨 度", "奇偶比", "大小比"};
// Same order as kClassCaptions but without the inner spaces. parse_classification searches this
// table, so "常规" is accepted and "常 规" gives nullopt.
constexpr std::array<std::string_view, 6> kClassNames = {"常规", "和值",   "和尾",
                                                         "跨度", "奇偶比", "大小比"};
constexpr std::array<std::string_view, 3> kIncludeNames = {"二码", "组三对码", "组三单码"};

// Matches the whole text exactly, with no trimming; the position found becomes the enum value, so
// index 2 in kMethodCaptions yields Method::banker_drag.
template <typename E, std::size_t N>
std::optional<E> find_in(const std::array<std::string_view, N>& table, std::string_view s) {
  for (std::size_t i = 0; i < N; ++i)
    if (table[i] == s) return static_cast<E>(i);
  return std::nullopt;
}

template <typename E>
std::size_t idx(E e) {
  return static_cast<std::size_t>(e);
}

}  // namespace

// No range check: a value cast from outside the enum would read past the table.
std::string_view caption(NumberType t) { return kTypeCaptions[idx(t)]; }
std::string_view caption(Method m) { return kMethodCaptions[idx(m)]; }
std::string_view caption(Classification c) { return kClassCaptions[idx(c)]; }
std::string_view plain_name(Classification c) { return kClassNames[idx(c)]; }
std::string_view plain_name(IncludeBox b) { return kIncludeNames[idx(b)]; }

std::optional<NumberType> parse_number_type(std::string_view s) {
  return find_in<NumberType>(kTypeCaptions, s);
}
std::optional<Method> parse_method(std::string_view s) {
  return find_in<Method>(kMethodCaptions, s);
}
std::optional<Classification> parse_classification(std::string_view s) {
  return find_in<Classification>(kClassNames, s);
}
std::optional<IncludeBox> parse_include_box(std::string_view s) {
  return find_in<IncludeBox>(kIncludeNames, s);
}

// Goes through is_checked, so a bit set on a tag without a button does not count.
bool PanelState::any_checked(const ConditionGroup& g) const {
  for (int t = g.first; t <= g.last; ++t)
    if (is_checked(t)) return true;
  return false;
}

// Relies on the history tags being the last ones: every tag from kFirstHistoryTag up to kMaxTag
// counts as history.
bool PanelState::has_history_conditions() const {
  for (int t = kFirstHistoryTag; t <= kMaxTag; ++t)
    if (checked.test(static_cast<std::size_t>(t))) return true;
  return false;
}

// Keys match exactly; an unknown one gives an empty view.
std::string_view anchor_lottery_name(std::string_view key) {
  if (key == "3d") return "福彩3D";
  if (key == "pl3") return "排列3";
  return {};
}

// Replaces all four fields, even with empty texts; base, pick_count and single stay as they are.
void PanelState::set_digit_boxes(DigitBoxes boxes) {
  digits = std::move(boxes.digits);
  banker = std::move(boxes.banker);
  drag = std::move(boxes.drag);
  compound = std::move(boxes.compound);
}

}  // namespace numsieve::panel
