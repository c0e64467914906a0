/*
 * Turns a three-digit number text into the values and captions the conditions compare. Most number
 * properties go through digits_of and then compute_code, with text_of adding the caption for
 * patterns and ratios. The single-digit classes, sorted_form and group_kind are worked out here
 * directly. Nothing is stored between calls.
 */
#include "engine/digit_properties.h"

#include <algorithm>

#include "engine/property_codes.h"

namespace numsieve::engine {
namespace {

// Reads a missing or non-digit character as 0, which is what lets the functions built on digits_of
// accept any text.
int digit_at(std::string_view s, std::size_t i) {
  if (i >= s.size()) return 0;
  const char c = s[i];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::string_view text_of(Prop p, std::string_view number) {
  return code_text(p, compute_code(p, digits_of(number)));
}

// Needs the three Prop values of a pair property to be consecutive, in the order bai_shi, shi_ge,
// bai_ge. From diff_bs, the pair bai_ge gives diff_bs + 2; reordering Prop would silently select
// another property.
Prop pair_prop(Prop bai_shi, DigitPair pair) {
  const int offset = pair == DigitPair::bai_shi ? 0 : pair == DigitPair::shi_ge ? 1 : 2;
  return static_cast<Prop>(static_cast<int>(bai_shi) + offset);
}

}  // namespace

Digits digits_of(std::string_view number) {
  return {digit_at(number, 0), digit_at(number, 1), digit_at(number, 2)};
}

bool is_number_text(std::string_view text) {
  return text.size() == 3 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int number_value(std::string_view text) {
  // Strict, unlike digits_of: "42" gives -1, while "042" gives 0 + 40 + 2 = 42.
  if (!is_number_text(text)) return -1;
  return (text[0] - '0') * 100 + (text[1] - '0') * 10 + (text[2] - '0');
}

std::string number_text(int value) {
  // Out-of-range values are clamped, so 1200 gives "999" and -5 gives "000"; the three characters
  // below are then sure to be digits.
  value = std::clamp(value, 0, 999);
  const char text[3] = {char('0' + value / 100), char('0' + value / 10 % 10),
                        char('0' + value % 10)};
  return std::string(text, 3);
}

std::string value_text(int value) { return std::to_string(value); }

std::string_view parity(int digit) { return digit % 2 != 0 ? "奇" : "偶"; }
std::string_view big_small(int digit) { return digit >= 5 ? "大" : "小"; }
// Here 1 counts as 质, though it is not a mathematical prime, which splits the ten digits five and
// five.
std::string_view prime_composite(int digit) {
  return digit == 1 || digit == 2 || digit == 3 || digit == 5 || digit == 7 ? "质" : "合";
}
std::string_view size_class(int digit) { return digit <= 2 ? "小" : digit <= 6 ? "中" : "大"; }

// Short text is read from the left: "7" has hundreds digit 7 and zeros after it, as "700" would.
int hundreds_digit(std::string_view number) { return digits_of(number).d1; }
int tens_digit(std::string_view number) { return digits_of(number).d2; }
int units_digit(std::string_view number) { return digits_of(number).d3; }
int digit_sum(std::string_view number) { return compute_code(Prop::digit_sum, digits_of(number)); }
int sum_tail(std::string_view number) { return compute_code(Prop::sum_tail, digits_of(number)); }
int span(std::string_view number) { return compute_code(Prop::span, digits_of(number)); }
int spread(std::string_view number) { return compute_code(Prop::spread, digits_of(number)); }

std::string sorted_form(std::string_view number) {
  const Digits d = digits_of(number);
  // Built from digit values, not the original characters, so "2x1" gives "012".
  std::string s = {char('0' + d.d1), char('0' + d.d2), char('0' + d.d3)};
  std::sort(s.begin(), s.end());
  return s;
}

std::string_view group_kind(std::string_view number) {
  const Digits d = digits_of(number);
  // The test for three equal digits must come first, since 555 would also meet the next one.
  if (d.d1 == d.d2 && d.d2 == d.d3) return "豹子";
  // All three pairs are compared because the equal digits need not be neighbours, as in 121.
  if (d.d1 == d.d2 || d.d2 == d.d3 || d.d1 == d.d3) return "组三";
  return "组六";
}

std::string_view mod3_pattern(std::string_view n) { return text_of(Prop::mod3_pattern, n); }
std::string_view mod3_ratio(std::string_view n) { return text_of(Prop::mod3_ratio, n); }
std::string_view size_class_pattern(std::string_view n) { return text_of(Prop::size_pattern, n); }
std::string_view size_class_ratio(std::string_view n) { return text_of(Prop::size_ratio, n); }
std::string_view parity_pattern(std::string_view n) { return text_of(Prop::parity_pattern, n); }
std::string_view big_small_pattern(std::string_view n) {
  return text_of(Prop::big_small_pattern, n);
}
std::string_view prime_composite_pattern(std::string_view n) {
  return text_of(Prop::prime_pattern, n);
}
std::string_view parity_ratio(std::string_view n) { return text_of(Prop::parity_ratio, n); }
std::string_view big_small_ratio(std::string_view n) { return text_of(Prop::big_small_ratio, n); }
std::string_view prime_composite_ratio(std::string_view n) { return text_of(Prop::prime_ratio, n); }

// The pair functions pass the bai_shi member of their family, and pair_prop moves on from it.
int pair_sum_tail(std::string_view number, DigitPair pair) {
  return compute_code(pair_prop(Prop::sum_tail_bs, pair), digits_of(number));
}
int pair_difference(std::string_view number, DigitPair pair) {
  return compute_code(pair_prop(Prop::diff_bs, pair), digits_of(number));
}
int pair_sum(std::string_view number, DigitPair pair) {
  return compute_code(pair_prop(Prop::sum_bs, pair), digits_of(number));
}

}  // namespace numsieve::engine
