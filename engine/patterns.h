#pragma once
// Pattern conditions: consecutive digits (连号 and its position, parity and
// order on the 金选 panel), the pairs of 二码, the doubled and single digit of
// a 组三 (组三对码, 组三单码, 组三特征), the 高中低 shapes and the conditions on
// any of the three digit pairs (任意合, 任意差, 任意位和).
//
// The properties are pure functions of a number text. The selection run
// compares their codes (property_codes.h, run_plan.h).

#include <string_view>

namespace numsieve::engine {

// "三连", "连号" or "无连". 0 and 9 count as neighbours: 089 and 019 are 三连,
// every other number holding both 0 and 9 is 连号; a 豹子 is 无连.
std::string_view consecutive_kind(std::string_view number);

// For a 组三: the digit that occurs twice, and the other one. "0" and "0" for
// a number that is not a 组三 (so a 豹子 has 组三对码 value "00").
std::string_view repeated_digit(std::string_view number);
std::string_view single_digit(std::string_view number);
// "单号大" when single_digit > repeated_digit, else "复号大" (meant for a 组三).
std::string_view trio_feature(std::string_view number);

// One of the twelve 高中低 captions, or "平" for a 豹子: each position is 高
// when its digit is the largest, 低 when the smallest, 中 in between.
std::string_view rank_pattern(std::string_view number);

// For a 连号 number, its first neighbouring pair (digits differing by 1 or 9)
// in the order 百十, 百个, 十个: the pair's name, the parity of its two
// positions ("奇偶"), and "高低" when the second digit is smaller than the
// first, else "低高". "lll" (equal to no caption) for any other number.
std::string_view consecutive_position(std::string_view number);
std::string_view consecutive_parity(std::string_view number);
std::string_view consecutive_order(std::string_view number);

}  // namespace numsieve::engine
