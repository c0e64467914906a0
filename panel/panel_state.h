#pragma once
// PanelState: the value of every control of the condition panel at one moment.
// It is a plain copyable value: the panel model owns one and hands out copies
// (snapshots) to the selection run and the report, which never see widgets.
// A default-constructed PanelState is the state a scheme file starts from:
// nothing checked, 直选号, 定位, all switches off, all boxes empty.

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "panel/catalogue.h"
#include "panel/past_draws.h"
#include "panel/shared_text.h"
#include "panel/tolerance_sets.h"

namespace numsieve::panel {

// The 大底 text, in UTF-8 bytes: far more than any base set needs (all
// thousand numbers fit in 4 KB), small enough that the box and a run over it
// stay quick.
inline constexpr std::size_t kBaseTextMax = 16u * 1024u * 1024u;

// Number type radios, in their row order.
enum class NumberType { direct, group6_direct, group3_direct, group, group6_group, group3_group };
// Method radios 定位 / 不定位 / 胆拖 / 大底.
enum class Method { positional, free_digits, banker_drag, base_set };
// Result classification radios 常规 / 和值 / 和尾 / 跨度 / 奇偶比 / 大小比.
enum class Classification { regular, digit_sum, sum_tail, span, parity_ratio, big_small_ratio };

// Every value, in row order (for building and walking the radio rows).
inline constexpr std::array<NumberType, 6> kNumberTypes = {
    NumberType::direct, NumberType::group6_direct, NumberType::group3_direct,
    NumberType::group,  NumberType::group6_group,  NumberType::group3_group};
inline constexpr std::array<Method, 4> kMethods = {Method::positional, Method::free_digits,
                                                   Method::banker_drag, Method::base_set};
inline constexpr std::array<Classification, 6> kClassifications = {
    Classification::regular, Classification::digit_sum,    Classification::sum_tail,
    Classification::span,    Classification::parity_ratio, Classification::big_small_ratio};
inline constexpr std::array<IncludeBox, 3> kIncludeBoxes = {IncludeBox::pair, IncludeBox::trio_pair,
                                                            IncludeBox::trio_single};
inline constexpr std::size_t index_of(NumberType t) { return static_cast<std::size_t>(t); }
inline constexpr std::size_t index_of(Method m) { return static_cast<std::size_t>(m); }
inline constexpr std::size_t index_of(Classification c) { return static_cast<std::size_t>(c); }
inline constexpr std::size_t index_of(IncludeBox b) { return static_cast<std::size_t>(b); }

// Captions as the radios show them ("直选号", "定位", "常 规", ...) and the
// plain names used by scheme files ("常规"); parse_* return nullopt for an
// unknown text.
std::string_view caption(NumberType t);
std::string_view caption(Method m);
std::string_view caption(Classification c);     // "常 规", "和 值", ...
std::string_view plain_name(Classification c);  // "常规", "和值", ...
std::string_view plain_name(IncludeBox b);      // "二码", "组三对码", "组三单码"
std::optional<NumberType> parse_number_type(std::string_view s);
std::optional<Method> parse_method(std::string_view s);
std::optional<Classification> parse_classification(std::string_view s);  // plain name only
std::optional<IncludeBox> parse_include_box(std::string_view s);

// The entries of the 位置 list (index 0..3); -1 means nothing selected.
inline constexpr std::array<std::string_view, 4> kPositionEntries = {"不定位", "百  位", "十  位",
                                                                     "个  位"};

inline constexpr std::size_t kCompoundBoxCount = 4;  // the 复式排除 boxes

// The boxes a selection run reads in normalised form, as the run hands them
// back for the window to show.
struct DigitBoxes {
  std::string digits;
  std::string banker;
  std::string drag;
  std::array<std::string, kCompoundBoxCount> compound;
  friend bool operator==(const DigitBoxes&, const DigitBoxes&) = default;
};

struct PanelState {
  std::bitset<kMaxTag + 1> checked;                   // condition buttons by tag
  std::bitset<kLastSelectAll - 1000 + 1> select_all;  // index = tag - 1000

  NumberType type = NumberType::direct;
  Method method = Method::positional;
  bool exclude = false;           // 排 除
  bool random_pick = false;       // 条件随机
  bool gold = false;              // 启用金选
  std::array<bool, 3> include{};  // indexed by IncludeBox

  std::string digits;        // page 0: digit sequence for 不定位
  std::string banker;        // page 1: 胆码 box
  std::string drag;          // page 1: 拖码 box
  int position = 0;          // page 1: 位置 list index, -1..3
  SharedText base;           // page 2: 大底 box (copies of the state share the text)
  bool intersect = false;    // 取 交 集
  bool to_straight = false;  // 组选转直
  std::string pick_count;    // page 3: 选择注数
  std::array<std::string, kCompoundBoxCount> compound;  // page 4: the 复式排除 boxes
  std::string single;                                   // page 4: 单式排除 box

  Classification classification = Classification::regular;

  // 容错: a number survives when it fails at most this many of the checked
  // condition groups (0: it must pass all of them).
  int tolerance = 0;
  // 容错组 (panel/tolerance_sets.h); empty: the single tolerance above, or
  // none. While it holds a set, tolerance is 0.
  ToleranceSets tolerance_sets;

  // The history conditions (Place::history_page) read the draws up to the
  // anchor's, `past`. With no draw there, a checked history condition
  // cannot be resolved and lets no number through (the front ends say why).
  DrawAnchor anchor;
  PastDraws past;

  friend bool operator==(const PanelState&, const PanelState&) = default;

  // A tag without a button is never checked.
  bool is_checked(int tag) const {
    return tag >= 1 && tag <= kMaxTag && has_button(tag) &&
           checked.test(static_cast<std::size_t>(tag));
  }
  bool is_select_all_checked(int tag) const {
    return tag >= kFirstSelectAll && tag <= kLastSelectAll &&
           select_all.test(static_cast<std::size_t>(tag - 1000));
  }
  bool is_included(IncludeBox b) const { return include[index_of(b)]; }
  // True when some number may fail a condition group: a tolerance above 0
  // or a 容错组.
  bool tolerant() const { return tolerance > 0 || !tolerance_sets.empty(); }
  // True when the group has at least one checked button.
  bool any_checked(const ConditionGroup& g) const;
  // True when some history condition is checked.
  bool has_history_conditions() const;

  DigitBoxes digit_boxes() const { return {digits, banker, drag, compound}; }
  void set_digit_boxes(DigitBoxes boxes);
};

}  // namespace numsieve::panel
