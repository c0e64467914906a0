#pragma once
// Every property a condition group compares, as a small integer code with a
// text per code. The public property functions return code_text(p, code);
// the selection run compares codes with a per-run bit mask of the codes whose
// text equals a checked caption. Both therefore rest on the same tables, and
// the run still matches by caption text (the match is made once, per tag).
//
// The code table of all 1,000 numbers is computed once and shared; it is
// read-only afterwards and safe to use from any thread.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/digit_properties.h"

namespace numsieve::engine {

enum class Prop : std::uint8_t {
  hundreds,
  tens,
  units,
  sum_tail,
  span,
  digit_sum,
  mod3_pattern,
  mod3_ratio,
  size_pattern,
  size_ratio,
  parity_pattern,
  big_small_pattern,
  prime_pattern,
  parity_ratio,
  big_small_ratio,
  prime_ratio,
  consecutive_kind,      // 无连 / 连号 / 三连
  trio_pair,             // repeated_digit written twice ("00" .. "99")
  trio_single,           // single_digit
  trio_feature,          // 单号大 / 复号大
  rank_pattern,          // 高中低 ..., 平
  consecutive_position,  // 百十 / 十个 / 百个 / lll
  consecutive_parity,    // 奇偶 ... / lll
  consecutive_order,     // 高低 / 低高 / lll
  spread,
  sum_tail_bs,
  sum_tail_sg,
  sum_tail_bg,  // pair_sum_tail 百十, 十个, 百个
  diff_bs,
  diff_sg,
  diff_bg,  // pair_difference
  sum_bs,
  sum_sg,
  sum_bg,  // pair_sum
  count_
};
inline constexpr int kPropCount = static_cast<int>(Prop::count_);
// No property has more than 28 codes (digit_sum 0..27), so a 32-bit mask holds
// any set of codes.
inline constexpr int kMaxCodes = 32;

// Number of codes of a property; codes are 0 .. code_count - 1.
int code_count(Prop p);
// Text of a code; empty for a code no number can have (e.g. ratio "4:0:0").
std::string_view code_text(Prop p, int code);
// Code of the property for a number.
int compute_code(Prop p, Digits d);

// Number kinds as bits, so that tests can name the kinds they apply to.
enum KindBit : std::uint8_t { kLeopard = 1, kTrio = 2, kSix = 4 };  // 豹子, 组三, 组六

// Everything the run needs about one number, computed once.
struct NumberCodes {
  std::array<std::uint8_t, kPropCount> code;
  std::uint8_t kind;         // one KindBit
  std::uint16_t digit_mask;  // bit d set when digit d occurs
  std::uint16_t sorted;      // value of sorted_form
  std::uint64_t pairs;       // bit pair_index(a,b) for each 二码 pair a<b it contains
  // For 任意合 / 任意差 / 任意位和: bit v set when one of the three pairs has value v.
  std::array<std::uint32_t, 3> any_pair_values;
};

// Index 0..44 of the 二码 pair a<b in caption order "01" .. "89"; -1 otherwise.
int pair_index(int a, int b);

// Codes of all numbers, indexed by value 0..999.
const std::array<NumberCodes, 1000>& number_codes();

}  // namespace numsieve::engine
