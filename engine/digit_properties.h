#pragma once
// Digit properties of a number text: the values the condition buttons stand
// for. A number text is exactly three decimal digits, 百位 first, 个位 last
// ("000" .. "999"). Every function here is pure.
//
// Texts are compared with button captions, so their exact form is a contract:
// integers as decimal text without leading zeros (see value_text), classes as
// one character (奇/偶, 大/小, 质/合, 大/中/小), patterns as three class
// characters, ratios as counts joined by ":". Texts are UTF-8.
//
// Bad input never crashes: a character that is not a decimal digit, and a
// missing character of a text shorter than three, read as digit 0.

#include <string>
#include <string_view>

namespace numsieve::engine {

// The three digit values of a number text.
struct Digits {
  int d1 = 0;  // 百位
  int d2 = 0;  // 十位
  int d3 = 0;  // 个位
};
Digits digits_of(std::string_view number);

// True for a text of exactly three ASCII decimal digits.
bool is_number_text(std::string_view text);
// 0..999 for a number text, -1 for anything else.
int number_value(std::string_view text);
// The number text of 0..999 ("007" for 7).
std::string number_text(int value);

// Decimal text of a non-negative integer ("0" .. "27"), as captions write it.
std::string value_text(int value);

// --- classes of one digit (0..9) ---
std::string_view parity(int digit);           // 奇 for odd digits, else 偶
std::string_view big_small(int digit);        // 大 for 5..9, 小 for 0..4
std::string_view prime_composite(int digit);  // 质 for 1,2,3,5,7; 合 for 0,4,6,8,9
std::string_view size_class(int digit);       // 小 0..2, 中 3..6, 大 7..9

// --- integer properties ---
int hundreds_digit(std::string_view number);
int tens_digit(std::string_view number);
int units_digit(std::string_view number);
int digit_sum(std::string_view number);  // 0..27
int sum_tail(std::string_view number);   // digit_sum modulo 10
int span(std::string_view number);       // largest minus smallest digit
int spread(std::string_view number);     // middle minus smallest digit (散度)

// The three digits ascending (the 组选 form): 321 and 213 both give "123".
std::string sorted_form(std::string_view number);
// "豹子" (all equal), "组三" (two equal) or "组六" (all different).
std::string_view group_kind(std::string_view number);

// --- patterns (class of d1, d2, d3) and ratios (counts per class) ---
std::string_view mod3_pattern(std::string_view number);             // "021"
std::string_view mod3_ratio(std::string_view number);               // residues 0:1:2, "2:1:0"
std::string_view size_class_pattern(std::string_view number);       // "小中大"
std::string_view size_class_ratio(std::string_view number);         // 大:中:小, "1:2:0"
std::string_view parity_pattern(std::string_view number);           // "奇偶奇"
std::string_view big_small_pattern(std::string_view number);        // "小大大"
std::string_view prime_composite_pattern(std::string_view number);  // "质合质"
std::string_view parity_ratio(std::string_view number);             // 奇:偶, "2:1"
std::string_view big_small_ratio(std::string_view number);          // 大:小
std::string_view prime_composite_ratio(std::string_view number);    // 质:合

// --- pairs of positions ---
enum class DigitPair { bai_shi, shi_ge, bai_ge };  // 百十 (d1,d2), 十个 (d2,d3), 百个 (d1,d3)
int pair_sum_tail(std::string_view number, DigitPair pair);    // last digit of the pair's sum
int pair_difference(std::string_view number, DigitPair pair);  // |a - b|
int pair_sum(std::string_view number, DigitPair pair);         // 0..18

}  // namespace numsieve::engine
