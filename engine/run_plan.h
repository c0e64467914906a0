#pragma once
// RunPlan: the condition tests of one selection run, compiled once from an
// immutable panel snapshot. Groups with nothing to test are left out; every
// other group becomes one bit-mask test on the precomputed codes of a number
// (property_codes.h), so testing a candidate allocates nothing and reads no
// panel state. Checked captions are matched to property codes by their text,
// once per tag, so the rule "the property text equals a checked caption"
// holds exactly as in group_tests.h.
//
// The plan covers the main chain and, while 启用金选 is on, the 金选 chain;
// the type filter and acceptance are the run's (run.cpp).

#include <array>
#include <cstdint>

#include "engine/property_codes.h"
#include "panel/panel_state.h"

namespace numsieve::engine {

class RunPlan {
 public:
  // Compound boxes are read in normalised form (as the run writes them back).
  explicit RunPlan(const panel::PanelState& state);

  // True when the number (0..999) passes every test of both chains.
  bool passes(int value) const;

  // Number of tests left after dropping the groups that restrict nothing.
  int test_count() const { return count_; }

 private:
  enum class Kind : std::uint8_t {
    code_in,       // the property code is in `mask` (numbers of other kinds pass)
    digits_none,   // no digit of the number is in `mask` (废码)
    digits_any,    // some digit of the number is in `mask` (胆码)
    pairs_none,    // the number contains no pair of `wide` (二码, exclude mode)
    pairs_any,     // the number contains a pair of `wide` (二码, include mode)
    any_pair_in,   // one of the three pair values is in `mask` (任意合/差/位和)
    compound,      // no compound box covers the number
    never,         // every number fails
  };
  struct Test {
    Kind kind = Kind::never;
    std::uint8_t index = 0;       // property (code_in) or 0..2 (any_pair_in)
    std::uint8_t applies_to = 7;  // KindBit set; numbers of other kinds pass
    std::uint32_t mask = 0;
    std::uint64_t wide = 0;
  };
  static constexpr int kMaxTests = 48;  // 41 groups; rank pattern takes two

  void add(const Test& t);
  bool run_test(const Test& t, const NumberCodes& n) const;

  std::array<Test, kMaxTests> tests_{};
  int count_ = 0;
  std::array<std::uint16_t, 4> compound_sets_{};  // digits of each compound box
};

}  // namespace numsieve::engine
