/*
 * Decides by text comparison whether a number satisfies the buttons checked on the panel.
 * passes_all_groups derives the properties of the number as texts and hands them, with a tag
 * range, to test_group, which looks for a checked button with that caption. The first failing
 * group ends the chain, and the gold groups are reached only while gold is on. rejected_by_type is
 * a separate step, since passes_all_groups does not look at the number type.
 */
#include "engine/group_tests.h"

#include "engine/digit_properties.h"
#include "engine/inputs.h"
#include "engine/patterns.h"
#include "panel/catalogue.h"

namespace numsieve::engine {
namespace {

using panel::caption_of_tag;
using panel::Method;
using panel::NumberType;
using panel::PanelState;

bool contains_digit_of(const PanelState& s, int first, int last, std::string_view number) {
  for (int t = first; t <= last; ++t) {
    // An empty caption has to be skipped: find reports an empty text at position 0, so such a
    // button would match every number.
    const std::string_view cap = caption_of_tag(t);
    if (s.is_checked(t) && !cap.empty() && number.find(cap) != std::string_view::npos) return true;
  }
  return false;
}

bool any_checked(const PanelState& s, int first, int last) {
  for (int t = first; t <= last; ++t)
    if (s.is_checked(t)) return true;
  return false;
}

}  // namespace

// The repeat check runs only for a number of the right kind. It searches accepted_forms for the
// sorted form as a plain substring, so the entries there need a separator, or a match could
// straddle two of them. NumberType::direct rejects nothing, not even a 豹子.
bool rejected_by_type(NumberType type, std::string_view number, std::string_view accepted_forms) {
  const std::string_view kind = group_kind(number);
  const auto seen = [&] { return accepted_forms.find(sorted_form(number)) != std::string_view::npos; };
  switch (type) {
    case NumberType::direct: return false;
    case NumberType::group6_direct: return kind != "组六";
    case NumberType::group3_direct: return kind != "组三";
    case NumberType::group: return kind == "豹子" || seen();
    case NumberType::group6_group: return kind != "组六" || seen();
    case NumberType::group3_group: return kind != "组三" || seen();
  }
  return false;
}

// A group without a checked button restricts nothing. Otherwise one equal caption is enough: with
// "3" and "7" checked, the value "7" passes and "5" fails. Ranges 240, 250 and 177 are recognised
// by their first tag alone and read differently; 240 fails a number that holds a checked digit.
bool test_group(const PanelState& s, int first, int last, std::string_view value) {
  if (first == 240) return !contains_digit_of(s, first, last, value);
  if (first == 250) {
    // Under banker_drag this range is ignored even when its buttons are checked.
    if (s.method == Method::banker_drag) return true;
    return !any_checked(s, first, last) || contains_digit_of(s, first, last, value);
  }
  if (first == 177) return test_pair_group(s, value);
  bool any = false;
  for (int t = first; t <= last; ++t) {
    if (!s.is_checked(t)) continue;
    any = true;
    if (caption_of_tag(t) == value) return true;
  }
  return !any;
}

// With gold off the group passes whatever its buttons say, so ones left checked have no effect.
bool test_gold_group(const PanelState& s, int first, int last, std::string_view value) {
  return !s.gold || test_group(s, first, last, value);
}

bool passes_all_groups(const PanelState& s, std::string_view n) {
  using P = DigitPair;
  // The text v returns is a temporary that lives until the whole && expression ends, so the
  // string_view parameter stays valid during the test.
  const auto v = [](int x) { return value_text(x); };
  const bool main = passes_compound_exclusion(s, n) &&
                    test_group(s, 1, 10, v(hundreds_digit(n))) &&
                    test_group(s, 11, 20, v(tens_digit(n))) &&
                    test_group(s, 21, 30, v(units_digit(n))) &&
                    test_group(s, 31, 40, v(sum_tail(n))) &&
                    test_group(s, 41, 50, v(span(n))) &&
                    test_group(s, 51, 78, v(digit_sum(n))) &&
                    test_group(s, 79, 105, mod3_pattern(n)) &&
                    test_group(s, 167, 176, mod3_ratio(n)) &&
                    test_group(s, 106, 132, size_class_pattern(n)) &&
                    test_group(s, 157, 166, size_class_ratio(n)) &&
                    test_group(s, 133, 140, parity_pattern(n)) &&
                    test_group(s, 141, 148, big_small_pattern(n)) &&
                    test_group(s, 149, 156, prime_composite_pattern(n)) &&
                    test_group(s, 228, 231, parity_ratio(n)) &&
                    test_group(s, 232, 235, big_small_ratio(n)) &&
                    test_group(s, 236, 239, prime_composite_ratio(n)) &&
                    test_group(s, 240, 249, n) && test_group(s, 250, 259, n) &&
                    test_group(s, 177, 221, n) && test_group(s, 222, 224, consecutive_kind(n)) &&
                    test_trio_code_group(s, TrioCodeGroup::pair, n) &&
                    test_trio_code_group(s, TrioCodeGroup::single, n) && test_trio_feature(s, n);
  if (!main) return false;
  if (!s.gold) return true;
  return test_rank_pattern(s, n) && test_gold_group(s, 318, 320, consecutive_position(n)) &&
         test_gold_group(s, 321, 322, consecutive_parity(n)) &&
         test_gold_group(s, 323, 324, consecutive_order(n)) &&
         test_gold_group(s, 329, 338, v(spread(n))) &&
         test_gold_group(s, 339, 348, v(pair_sum_tail(n, P::bai_shi))) &&
         test_gold_group(s, 349, 358, v(pair_sum_tail(n, P::shi_ge))) &&
         test_gold_group(s, 359, 368, v(pair_sum_tail(n, P::bai_ge))) &&
         test_gold_group(s, 369, 378, v(pair_difference(n, P::bai_shi))) &&
         test_gold_group(s, 379, 388, v(pair_difference(n, P::shi_ge))) &&
         test_gold_group(s, 389, 398, v(pair_difference(n, P::bai_ge))) &&
         test_gold_group(s, 399, 417, v(pair_sum(n, P::bai_shi))) &&
         test_gold_group(s, 418, 436, v(pair_sum(n, P::shi_ge))) &&
         test_gold_group(s, 437, 455, v(pair_sum(n, P::bai_ge))) &&
         test_any_pair_group(s, AnyPairGroup::sum_tail, n) &&
         test_any_pair_group(s, AnyPairGroup::difference, n) &&
         test_any_pair_group(s, AnyPairGroup::sum, n);
}

}  // namespace numsieve::engine
