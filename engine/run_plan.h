#pragma once
// RunPlan: the condition tests of one selection run, compiled once from an
// immutable panel snapshot. Groups with nothing to test are left out; every
// other group becomes one bit-mask test on the precomputed codes of a number
// (property_codes.h), so testing a candidate allocates nothing and reads no
// panel state. Checked captions are matched to property codes by their text,
// once per tag, so the rule "the property text equals a checked caption"
// holds exactly as in the plain reference rules the tests compare with.
//
// The plan covers the main chain and, while 启用金选 is on, the 金选 chain;
// the type filter and acceptance are the run's (run.cpp). Each catalogue
// group has exactly one row in group_rules() saying how it is compiled, and
// each compiled test remembers its group, so the same tests also give the
// per-group answers of group_masks.h.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/draw_facts.h"
#include "engine/property_codes.h"
#include "panel/panel_state.h"

namespace numsieve::engine {

// How a group is compiled into a test.
enum class GroupRule : std::uint8_t {
  ordinary,      // the property's text equals a checked caption
  dead,          // 废码: no digit of the number is checked
  banker,        // 胆码: some digit is checked (ignored under 胆拖)
  pair,          // 二码 under its 包含 box and its select-all
  trio_code,     // 组三对码 / 组三单码 under their 包含 box (组六 passes)
  trio_feature,  // 组三特征: a 组三 is tested while exactly one button is checked
  rank,          // 高中低 (组六 or 组三 row; 豹子 and the 组选 types pass)
  any_pair,      // 任意合/差/位和: one of the three pair values is checked
  history,       // a history condition, read against the draws before the issue
};
// The 金选 chain runs while 启用金选 is on; the history conditions run last,
// always.
enum class Chain : std::uint8_t { main, gold, history };

// One row per catalogue group, in chain order.
struct GroupRow {
  panel::GroupId group;
  Chain chain;
  GroupRule rule;
  Prop prop;  // the property compared (ordinary, trio_code, trio_feature, rank, any_pair)
};
std::span<const GroupRow> group_rows();
// The row of one group.
const GroupRow& group_row(panel::GroupId group);

// Whether the number (0..999) shows the value of the button `tag`: the
// property its group compares has the caption's text, read through the
// group's row (废码 / 胆码: the digit occurs; 二码: both digits occur;
// 任意合 / 任意差 / 任意位和: one of the three pairs has the value). The 组三
// rows (对码, 单码, 特征, 组三高低形态) show only on a 组三, the 组六 row of
// 高中低 only on a 组六. False for a tag without a button, for a number out
// of range and for a history condition, whose values depend on the draws
// (history_values.h: shows_history_value).
bool shows_caption(int tag, int number);

class RunPlan {
 public:
  // Compound boxes are read in normalised form (as the run writes them back).
  // The history conditions are read against the panel's draws (state.past).
  explicit RunPlan(const panel::PanelState& state);
  // The same with the history conditions read against `facts` instead
  // (the as-of backtest's draws before each issue); `facts` is read here only.
  RunPlan(const panel::PanelState& state, const DrawFacts& facts);

  // True when the number (0..999) passes every test of both chains.
  bool passes(int value) const {
    return value >= 0 && value <= 999 && all_.test(std::size_t(value));
  }
  // The numbers 0..999 that pass every test: the AND of the sets below.
  const std::bitset<1000>& pass_set() const { return all_; }

  // Number of tests left after dropping the groups that restrict nothing.
  int test_count() const { return count_; }

  // The groups that have a test, in chain order, and whether `value` passes
  // the test of one of them (a group without a test passes everything).
  std::span<const panel::GroupId> tested_groups() const {
    return std::span(groups_).first(std::size_t(group_count_));
  }
  bool passes_group(panel::GroupId group, int value) const;
  // Whether `value` passes the tests that belong to no group (the compound boxes).
  bool passes_ungrouped(int value) const;
  // The numbers that pass the tests belonging to no group (every number when
  // there are none).
  const std::bitset<1000>& ungrouped_set() const { return ungrouped_; }

  // The groups whose test `value` (0..999) fails, one bit per group
  // (index_of), and their number. Stops after limit + 1 failures, so the set
  // is complete whenever count <= limit. The compound boxes are not counted.
  struct Failures {
    int count = 0;
    std::uint64_t groups = 0;
  };
  Failures failures(int value, int limit) const;

  // The numbers 0..999 that pass the test of each tested group, in the order
  // of tested_groups().
  std::vector<std::bitset<1000>> group_pass_sets() const;
  // The same for one tested group (every number for a group without a test).
  const std::bitset<1000>& group_set(panel::GroupId group) const;

 private:
  enum class Kind : std::uint8_t {
    code_in,      // the property code is in `mask` (numbers of other kinds pass)
    digits_none,  // no digit of the number is in `mask` (废码)
    digits_any,   // some digit of the number is in `mask` (胆码)
    pairs_none,   // the number contains no pair of `wide` (二码, exclude mode)
    pairs_any,    // the number contains a pair of `wide` (二码, include mode)
    any_pair_in,  // one of the three pair values is in `mask` (任意合/差/位和)
    compound,     // no compound box covers the number
    history,      // history group `index` with the buttons of `wide` checked
    never,        // every number fails
  };
  struct Test {
    Kind kind = Kind::never;
    std::uint8_t index = 0;       // property (code_in) or 0..2 (any_pair_in)
    std::uint8_t applies_to = 7;  // KindBit set; numbers of other kinds pass
    std::uint32_t mask = 0;
    std::uint64_t wide = 0;
  };
  // At most one test per group, and the compound boxes.
  static constexpr int kMaxTests = int(panel::kGroupCount) + 1;

  // Adds a test; `group` is empty only for the compound boxes.
  void add(const Test& t, std::optional<panel::GroupId> group);
  // The numbers 0..999 passing a test: a union of a few sets of numbers by
  // code made once, some word operations a test rather than a test a number.
  void fill_pass_set(const Test& t, std::bitset<1000>& pass) const;
  void compile(const panel::PanelState& state, const DrawFacts* facts);

  const DrawFacts* facts_ = nullptr;  // while compiling: what the history tests read

  std::array<Test, kMaxTests> tests_{};
  // By test, the numbers passing it; their AND, and the ungrouped test's set.
  std::vector<std::bitset<1000>> sets_;
  std::bitset<1000> all_;
  std::bitset<1000> ungrouped_;
  int count_ = 0;
  std::array<panel::GroupId, panel::kGroupCount> groups_{};      // groups with a test
  std::array<std::int8_t, panel::kGroupCount> test_of_group_{};  // index into tests_, -1: none
  std::array<std::uint64_t, kMaxTests>
      group_bit_{};  // by test: the bit of its group, 0: the compound boxes
  int group_count_ = 0;
  int ungrouped_test_ = -1;  // index of the compound-box test, -1: none
  std::array<std::uint16_t, panel::kCompoundBoxCount>
      compound_sets_{};  // digits of each compound box
};

}  // namespace numsieve::engine
